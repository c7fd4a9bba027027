#include "util/directory_walk.h"

#include <algorithm>

#include "platform/directory.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "util/gbk_chars.h"

namespace vx::util {
namespace {

// A text split into its characters (one or two bytes each).
std::vector<std::string_view> characters(std::string_view s) {
  std::vector<std::string_view> chars;
  for (size_t i = 0; i < s.size();) {
    size_t n = gbk_chars::char_length(s, i);
    chars.push_back(s.substr(i, n));
    i += n;
  }
  return chars;
}

// True when the pattern from `p` on can match the end of a name: only "*",
// with at most one "." among them.
bool matches_end(const std::vector<std::string_view>& pattern, size_t p) {
  while (p < pattern.size() && pattern[p] == "*") ++p;
  if (p < pattern.size() && pattern[p] == ".") ++p;
  while (p < pattern.size() && pattern[p] == "*") ++p;
  return p == pattern.size();
}

// Position of the last "/" or "\" that is a character of its own (a "\" can
// be the second byte of a GBK character); npos when there is none.
size_t last_separator(std::string_view s) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < s.size(); i += gbk_chars::char_length(s, i))
    if (s[i] == '/' || s[i] == '\\') last = i;
  return last;
}

// The order of names on Windows' file system: by character code with letters
// upper-cased. UTF-8 bytes sort in character-code order.
bool natural_order(const platform::DirectoryEntry& a, const platform::DirectoryEntry& b) {
  std::string ua = a.name, ub = b.name;
  std::transform(ua.begin(), ua.end(), ua.begin(), gbk_chars::ascii_upper);
  std::transform(ub.begin(), ub.end(), ub.begin(), gbk_chars::ascii_upper);
  return ua != ub ? ua < ub : a.name < b.name;
}

}  // namespace

bool pattern_matches(std::string_view pattern_text, std::string_view name_text) {
  const std::vector<std::string_view> pattern = characters(pattern_text);
  const std::vector<std::string_view> name = characters(name_text);
  // Greedy matching that goes back to the last "*" on a mismatch.
  size_t p = 0, n = 0;
  size_t star = std::string_view::npos, star_name = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == "*") {
      star = p++;
      star_name = n;
    } else if (p < pattern.size() &&
               (pattern[p] == "?" || gbk_chars::equal_ignoring_case(pattern[p], name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++star_name;
    } else {
      return false;
    }
  }
  return matches_end(pattern, p);
}

std::vector<std::string> walk_directory(std::string_view gbk_argument) {
  const std::string pattern = std::string(gbk_argument) + "*.*";
  const size_t separator = last_separator(pattern);
  const std::string directory = separator == std::string::npos ? "" : pattern.substr(0, separator + 1);
  const std::string name_pattern = separator == std::string::npos ? pattern : pattern.substr(separator + 1);

  std::vector<std::string> names;
  std::optional<std::vector<platform::DirectoryEntry>> entries = platform::list_directory(platform::native_path(directory));
  if (!entries) return names;
  std::sort(entries->begin(), entries->end(), natural_order);
  for (const platform::DirectoryEntry& entry : *entries) {
    if (entry.is_directory) continue;
    std::string name = textbase::native_name_to_gbk(entry.name);
    if (pattern_matches(name_pattern, name)) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace vx::util
