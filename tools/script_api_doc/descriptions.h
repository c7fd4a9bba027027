// The hand-written half of the script reference, read from the engine's
// sources (UTF-8): blocks of "///" comment lines.
//
//   /// args: …  results: …  zh: …  en: …    above a row {"NAME", function, results}
//                                           of a family's table: NAME's description
//   /// family KEY                           above a family's declaration in its
//   /// title: …  about: …  example: …       module's families.h; the example is Lua
//                                           code, one line of it per continuation line
//   /// intro                                markdown put before the families
//
// Each field is one line "name: text"; after the "/// " a line that starts
// with a blank continues the previous field. A "///" block above anything
// else is an ordinary comment and ignored.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace apidoc {

struct Block {
  std::string kind;  // intro, family, function
  std::string key;   // family key or function name
  std::map<std::string, std::string> fields;  // title, about, example, args, results, zh, en
  std::string text;   // the whole body of an intro block
  std::string where;  // "file:line" of the block's first line
};

struct Descriptions {
  std::string intro;
  std::map<std::string, Block> families;
  std::map<std::string, Block> functions;
  std::vector<std::string> errors;  // malformed or repeated blocks
};

// Adds the blocks of one source file; `path` names it in messages.
void read_descriptions(const std::string& path, const std::string& text, Descriptions& d);

}  // namespace apidoc
