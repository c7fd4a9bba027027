#include "descriptions.h"

#include <sstream>

namespace apidoc {
namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

bool is_wide(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Joins a continuation line: a blank between words, none between two
// Chinese characters (Chinese text has no blanks between words).
void append_line(std::string& value, const std::string& more) {
  if (more.empty()) return;
  if (!value.empty() && !(is_wide(value.back()) && is_wide(more.front()))) value += ' ';
  value += more;
}

void finish(Descriptions& d, Block& block) {
  if (block.kind.empty()) return;
  if (block.kind == "intro") {
    d.intro = trim(block.text);
    return;
  }
  auto& table = block.kind == "family" ? d.families : d.functions;
  if (!table.emplace(block.key, block).second)
    d.errors.push_back("line " + std::to_string(block.line) + ": " + block.kind + " '" + block.key +
                       "' is described twice");
}

}  // namespace

Descriptions parse_descriptions(const std::string& text) {
  Descriptions d;
  Block block;
  std::string field;  // the field a continuation line extends
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("%%", 0) == 0) {
      finish(d, block);
      block = Block{};
      field.clear();
      std::istringstream head(line.substr(2));
      head >> block.kind >> block.key;
      block.line = number;
      bool keyed = block.kind == "family" || block.kind == "function";
      if (!(block.kind == "intro" || keyed) || keyed == block.key.empty()) {
        d.errors.push_back("line " + std::to_string(number) + ": unknown block '" + trim(line) + "'");
        block = Block{};
      }
      continue;
    }
    if (block.kind == "intro") {
      block.text += line + "\n";
      continue;
    }
    if (line.rfind("//", 0) == 0 || trim(line).empty()) continue;
    if (block.kind.empty()) {
      d.errors.push_back("line " + std::to_string(number) + ": text outside a block");
      continue;
    }
    if (line[0] == ' ' && !field.empty()) {
      // An example is Lua code: its lines stay lines, less the one blank
      // that marks them as continuation lines.
      if (field == "example") block.fields[field] += (block.fields[field].empty() ? "" : "\n") + line.substr(1);
      else append_line(block.fields[field], trim(line));
      continue;
    }
    size_t colon = line.find(':');
    if (colon == std::string::npos) {
      d.errors.push_back("line " + std::to_string(number) + ": expected 'field: text'");
      continue;
    }
    field = trim(line.substr(0, colon));
    block.fields[field] = trim(line.substr(colon + 1));
  }
  finish(d, block);
  return d;
}

}  // namespace apidoc
