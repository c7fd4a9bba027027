// INI configuration files as games read and write them through the profile
// functions of Windows:
// - lines "[section]" open a section, lines "key=value" hold values; names
//   and values are trimmed of blanks, names compare without regard to ASCII
//   case, and a value in matching quotes loses them when read;
// - lines before the first section form a section with the empty name;
// - only the first section of a name is looked at, and in it the first key
//   of a name: later duplicates are neither read nor changed;
// - values are read whole, whatever their length;
// - a line ends at CR LF, at LF or at a lone CR; lines a write adds end with
//   the file's own line break (that of its first line; CR LF in a new file);
// - a write changes one line (or adds one key line at the end of its
//   section, or the section at the end of the file) and keeps every other
//   byte: comments, order, blank lines, line ends, GBK texts.
// The text functions work on the file's bytes; the file functions read and
// replace the file by GBK name (relative names from the current directory).
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vx::util::ini {

// The value of `key` in `section`, or nullopt when there is none.
std::optional<std::string> find_value(std::string_view text, std::string_view section, std::string_view key);

// The text with `key` in `section` set to `value`, creating the section or
// the key as needed. An empty key changes nothing.
std::string set_value(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value);

// The value, or `fallback` (trailing blanks removed) when the file, section
// or key is missing or the key is empty.
std::string read_string(std::string_view gbk_file, std::string_view section, std::string_view key,
                        std::string_view fallback);

// Sets the value, creating file, section or key. The file is replaced as a
// whole through a temporary file beside it, so that a failed write leaves the
// old file intact. False when the file cannot be read or written, or when the
// file name or key is empty.
bool write_string(std::string_view gbk_file, std::string_view section, std::string_view key,
                  std::string_view value);

}  // namespace vx::util::ini
