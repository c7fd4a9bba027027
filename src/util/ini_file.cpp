#include "util/ini_file.h"

#include "platform/directory.h"
#include "platform/files.h"
#include "util/gbk_chars.h"

namespace vx::util::ini {
namespace {

// Configuration files are small; a bigger file (a wrong path, a device) is
// refused before it is read, and never rewritten.
constexpr uint64_t kMaxFileBytes = 16u << 20;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

bool ends_with_break(std::string_view text) {
  return !text.empty() && (text.back() == '\n' || text.back() == '\r');
}

enum class Kind { kOther, kBlank, kSection, kKey };

// One line of the file. Offsets are into the whole text.
struct Line {
  size_t end = 0;   // end of the line's content: before its line break
  size_t next = 0;  // start of the following line (text size for the last line)
  Kind kind = Kind::kOther;
  std::string_view name;   // section or key name, trimmed
  size_t value_begin = 0;  // key lines: first byte after "=" and the blanks after it
};

// Lines end at CR LF, at LF and at a lone CR, as Windows reads them. (GBK
// trail bytes are never CR or LF, so a break is never inside a character.)
Line parse_line(std::string_view text, size_t begin) {
  Line line;
  size_t brk = text.find_first_of("\r\n", begin);
  line.end = brk == std::string_view::npos ? text.size() : brk;
  line.next = brk == std::string_view::npos                                       ? text.size()
              : text[brk] == '\r' && brk + 1 < text.size() && text[brk + 1] == '\n' ? brk + 2
                                                                                  : brk + 1;

  std::string_view content = text.substr(begin, line.end - begin);
  std::string_view trimmed = trim(content);
  if (trimmed.empty()) {
    line.kind = Kind::kBlank;
    return line;
  }
  if (trimmed.front() == '[') {
    size_t close = trimmed.rfind(']');
    if (close != std::string_view::npos && close > 0) {
      line.kind = Kind::kSection;
      line.name = trim(trimmed.substr(1, close - 1));
      return line;
    }
  }
  size_t equals = content.find('=');
  if (equals != std::string_view::npos) {
    line.kind = Kind::kKey;
    line.name = trim(content.substr(0, equals));
    size_t value = begin + equals + 1;
    while (value < line.end && is_blank(text[value])) ++value;
    line.value_begin = value;
  }
  return line;
}

// Where a key lives in a text: the first section of the name and, in it, the
// line of the first key of the name.
struct Location {
  bool section_found = false;
  std::optional<Line> key_line;
  size_t insert_at = 0;             // end of the section's last non-blank line
  bool insert_needs_break = false;  // that line is the file's last and has no line break
};

Location locate(std::string_view text, std::string_view section, std::string_view key) {
  section = trim(section);
  key = trim(key);
  Location where;
  bool inside = section.empty();  // lines before the first header form the nameless section
  where.section_found = inside;
  for (size_t pos = 0; pos < text.size();) {
    Line line = parse_line(text, pos);
    pos = line.next;
    if (line.kind == Kind::kSection) {
      if (inside) break;
      inside = gbk_chars::equal_ignoring_case(line.name, section);
      if (!inside) continue;
      where.section_found = true;
    } else if (!inside || line.kind == Kind::kBlank) {
      continue;
    } else if (line.kind == Kind::kKey && !key.empty() && gbk_chars::equal_ignoring_case(line.name, key)) {
      where.key_line = line;
      return where;
    }
    where.insert_at = line.next;
    where.insert_needs_break = line.next == text.size() && !ends_with_break(text);
  }
  return where;
}

// The file's own line break (that of its first line) for the lines a write
// adds; CR LF for a file of one line or none.
std::string_view line_break_of(std::string_view text) {
  size_t brk = text.find_first_of("\r\n");
  if (brk == std::string_view::npos) return "\r\n";
  if (text[brk] == '\n') return "\n";
  return brk + 1 < text.size() && text[brk + 1] == '\n' ? "\r\n" : "\r";
}

std::string_view strip_quotes(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

}  // namespace

std::optional<std::string> find_value(std::string_view text, std::string_view section, std::string_view key) {
  if (trim(key).empty()) return std::nullopt;
  Location where = locate(text, section, key);
  if (!where.key_line) return std::nullopt;
  const Line& line = *where.key_line;
  return std::string(strip_quotes(trim(text.substr(line.value_begin, line.end - line.value_begin))));
}

std::string set_value(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
  std::string result(text);
  if (trim(key).empty()) return result;
  const std::string_view eol = line_break_of(text);
  Location where = locate(text, section, key);
  if (where.key_line) {
    const Line& line = *where.key_line;
    result.replace(line.value_begin, line.end - line.value_begin, value);
  } else if (where.section_found) {
    std::string entry = std::string(where.insert_needs_break ? eol : "") + std::string(trim(key)) + "=" +
                        std::string(value) + std::string(eol);
    result.insert(where.insert_at, entry);
  } else {
    if (!result.empty() && !ends_with_break(result)) result += eol;
    result += "[" + std::string(trim(section)) + "]" + std::string(eol);
    result += std::string(trim(key)) + "=" + std::string(value) + std::string(eol);
  }
  return result;
}

std::string read_string(std::string_view gbk_file, std::string_view section, std::string_view key,
                        std::string_view fallback) {
  std::optional<std::string> text = gbk_file.empty() ? std::nullopt : platform::read_file(gbk_file, kMaxFileBytes);
  if (text) {
    if (std::optional<std::string> value = find_value(*text, section, key)) return *value;
  }
  while (!fallback.empty() && fallback.back() == ' ') fallback.remove_suffix(1);
  return std::string(fallback);
}

bool write_string(std::string_view gbk_file, std::string_view section, std::string_view key,
                  std::string_view value) {
  if (gbk_file.empty() || trim(key).empty()) return false;
  const std::string path = platform::native_write_path(gbk_file, /*keep_content=*/true);
  std::optional<std::string> old = platform::read_native_file(path, kMaxFileBytes);
  if (!old && platform::path_exists(path)) return false;  // unreadable: never replace what we could not read
  std::string updated = set_value(old.value_or(std::string()), section, key, value);
  if (old && updated == *old) return true;
  return platform::replace_native_file(path, updated);
}

}  // namespace vx::util::ini
