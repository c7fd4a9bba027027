#include "descriptions.h"

#include <sstream>
#include <utility>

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

struct CommentLine {
  int number;
  std::string text;  // after "///" and one blank
};

std::string at(const std::string& path, int number) { return path + ":" + std::to_string(number); }

// The name a table row gives its function: NAME in {"NAME", …}, or "" when
// the line is no row.
std::string row_name(const std::string& line) {
  const std::string code = trim(line);
  if (code.rfind("{\"", 0) != 0) return "";
  size_t end = code.find('"', 2);
  return end == std::string::npos ? "" : code.substr(2, end - 2);
}

// Reads "name: text" fields and their continuation lines.
void read_fields(const std::string& path, const std::vector<CommentLine>& lines, Block& block, Descriptions& d) {
  std::string field;  // the field a continuation line extends
  for (const CommentLine& line : lines) {
    if (trim(line.text).empty()) continue;
    if (line.text[0] == ' ' && !field.empty()) {
      // An example is Lua code: its lines stay lines, less the one blank
      // that marks them as continuation lines.
      std::string& value = block.fields[field];
      if (field == "example") value += (value.empty() ? "" : "\n") + line.text.substr(1);
      else append_line(value, trim(line.text));
      continue;
    }
    size_t colon = line.text.find(':');
    if (colon == std::string::npos) {
      d.errors.push_back(at(path, line.number) + ": expected 'field: text'");
      continue;
    }
    field = trim(line.text.substr(0, colon));
    block.fields[field] = trim(line.text.substr(colon + 1));
  }
}

void add(std::map<std::string, Block>& table, Block block, Descriptions& d) {
  auto [it, added] = table.emplace(block.key, block);
  if (!added)
    d.errors.push_back(block.where + ": " + block.kind + " '" + block.key + "' is already described at " +
                       it->second.where);
}

// One "///" block, given the line after it.
void finish(const std::string& path, const std::vector<CommentLine>& lines, const std::string& next,
            Descriptions& d) {
  Block block;
  block.where = at(path, lines.front().number);
  std::istringstream head(lines.front().text);
  std::string first;
  head >> first;
  if (trim(lines.front().text) == "intro") {
    if (!d.intro.empty()) d.errors.push_back(block.where + ": a second intro");
    for (size_t i = 1; i < lines.size(); ++i) block.text += lines[i].text + "\n";
    d.intro = trim(block.text);
  } else if (first == "family") {
    block.kind = "family";
    head >> block.key;
    if (block.key.empty()) {
      d.errors.push_back(block.where + ": 'family' names no family");
      return;
    }
    read_fields(path, {lines.begin() + 1, lines.end()}, block, d);
    add(d.families, std::move(block), d);
  } else if (std::string name = row_name(next); !name.empty()) {
    block.kind = "function";
    block.key = name;
    read_fields(path, lines, block, d);
    add(d.functions, std::move(block), d);
  }
}

}  // namespace

void read_descriptions(const std::string& path, const std::string& text, Descriptions& d) {
  std::vector<CommentLine> block;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 3, "///") == 0) {
      std::string body = line.substr(start + 3);
      if (!body.empty() && body[0] == ' ') body.erase(0, 1);
      // A backslash at the end of a comment line joins the next line to
      // the comment, which would hide the table row beneath it.
      if (!body.empty() && body.back() == '\\')
        d.errors.push_back(at(path, number) + ": a description line ends in a backslash");
      block.push_back({number, body});
      continue;
    }
    if (!block.empty()) finish(path, block, line, d);
    block.clear();
  }
  if (!block.empty()) finish(path, block, "", d);
}

}  // namespace apidoc
