// The hand-written half of the script reference: one block per family and
// per function in functions.txt (UTF-8).
//
//   %% intro               markdown put before the families
//   %% family KEY          "title:", "about:" and "example:" lines for one
//                          family; the example is Lua code, one line of it
//                          per continuation line
//   %% function NAME       "args:", "results:", "zh:" and "en:" lines
//
// Lines starting with "//" are comments. Within a family or function block
// a line that starts with a blank continues the previous field.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace apidoc {

struct Block {
  std::string kind;  // intro, family, function
  std::string key;   // family key or function name
  std::map<std::string, std::string> fields;  // title, about, example, args, results, zh, en
  std::string text;  // the whole body of an intro block
  int line = 0;
};

struct Descriptions {
  std::string intro;
  std::map<std::string, Block> families;
  std::map<std::string, Block> functions;
  std::vector<std::string> errors;  // malformed or repeated blocks
};

Descriptions parse_descriptions(const std::string& text);

}  // namespace apidoc
