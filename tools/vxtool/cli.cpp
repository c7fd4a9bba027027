/*
 * Shared plumbing for vxtool's commands. Arguments are parsed from a command's row into Args,
 * whose multimap keeps repeated options in the order given; flags are stored with an empty value,
 * so has() is the way to test them. Two styles exist: options and positionals mixed freely, or
 * options up to the first non-option, after which everything is passed on untouched. The rest are
 * file and text helpers: sorted recursive listings, whole-file reads and replacing writes, line
 * splitting, size text, terminal column widths for UTF-8, and finding the engine binary.
 */
#include "cli.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/directory.h"
#include "textbase/encoding.h"
#include "platform/files.h"

namespace vxtool {

// A repeated option gives one of its values here; all() gives each of them, in the order given.
std::string Args::get(const std::string& name, const std::string& fallback) const {
  auto it = options.find(name);
  return it == options.end() ? fallback : it->second;
}

std::vector<std::string> Args::all(const std::string& name) const {
  std::vector<std::string> values;
  auto [first, last] = options.equal_range(name);
  for (auto it = first; it != last; ++it) values.push_back(it->second);
  return values;
}

std::string Args::need_positional(size_t index, const char* what) const {
  if (index >= positional.size()) throw ToolError(std::string("missing ") + what + " (see --help)");
  return positional[index];
}

std::string Args::need_option(const std::string& name, const char* what) const {
  // A flag's stored value is empty, so asking for a flag here returns "".
  if (!has(name)) throw ToolError("missing " + name + " " + what);
  return get(name);
}

namespace {

// A lone "-" is not an option and becomes a positional argument.
bool is_option(const char* argument) { return argument[0] == '-' && argument[1] != '\0'; }

bool is_help(const char* argument) { return !std::strcmp(argument, "--help") || !std::strcmp(argument, "-h"); }

const CommandOption* find_option(const Command& command, const std::string& name) {
  for (const CommandOption& option : command.options)
    if (name == option.name) return &option;
  return nullptr;
}

// Reads option argv[i] (a flag, or a value option with argv[i + 1]) into
// `args`; returns the index after it.
int take_option(const CommandOption* option, const std::string& name, int i, int argc, char** argv, Args& args) {
  // An undeclared option (null) is read as a value option, so "--foo x" stores x under "--foo".
  if (option && option->kind == OptionKind::flag) {
    args.options.emplace(name, "");
    return i + 1;
  }
  // A value option given as the last argument has nothing to take.
  if (i + 1 >= argc) throw ToolError("option " + name + " needs a value");
  args.options.emplace(name, argv[i + 1]);
  return i + 2;
}

}  // namespace

bool asks_for_help(const Command& command, int argc, char** argv) {
  for (int i = 0; i < argc; ++i) {
    // In this style the first argument without a leading dash is FILE; anything after it is the
    // game's own command line, so "--help" there is not help.
    if (command.style == ArgumentStyle::command_line_after_file && argv[i][0] != '-') return false;
    if (is_help(argv[i])) return true;
  }
  return false;
}

Args parse_command_arguments(const Command& command, int argc, char** argv) {
  Args args;
  int i = 0;
  if (command.style == ArgumentStyle::command_line_after_file) {
    // Stops at the first non-option; "--" is consumed and ends the options too.
    while (i < argc && is_option(argv[i])) {
      std::string name = argv[i];
      if (name == "--") {
        ++i;
        break;
      }
      const CommandOption* option = find_option(command, name);
      if (!option) throw ToolError("unknown option " + name + " (see --help)");
      i = take_option(option, name, i, argc, argv, args);
    }
    // FILE and everything after it are copied verbatim, options included.
    args.positional.assign(argv + i, argv + argc);
    return args;
  }
  while (i < argc) {
    if (!is_option(argv[i])) {
      args.positional.emplace_back(argv[i++]);
      continue;
    }
    const std::string name = argv[i];
    i = take_option(find_option(command, name), name, i, argc, argv, args);
  }
  return args;
}

std::vector<fs::path> files_under(const fs::path& dir) {
  if (!fs::is_directory(dir)) throw ToolError("not a folder: " + dir.string());
  std::vector<fs::path> files;
  // Paths are relative to dir and sorted, so listings and pack order do not depend on the order
  // the directory is read in.
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), dir));
  std::sort(files.begin(), files.end());
  return files;
}

std::string read_bytes(const fs::path& path) {
  auto data = vx::platform::read_native_file(path.string());
  if (!data) throw ToolError("cannot read " + path.string());
  return *data;
}

std::vector<std::string> text_lines(const std::string& text) {
  std::vector<std::string> lines;
  // The loop ends once start passes the last byte, so "a\n" gives one line, "" gives none and
  // "a\n\nb" keeps its empty middle line.
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string ascii_lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

void write_bytes(const fs::path& path, const std::string& bytes) {
  // Missing parent folders are created first; a bare file name has no parent to create.
  if (path.has_parent_path()) fs::create_directories(path.parent_path());
  // Replaced, never written through: a link at the path is replaced by the
  // new file, and a failed write leaves the old one.
  if (!vx::platform::replace_native_file(path.string(), bytes)) throw ToolError("cannot write " + path.string());
}

std::string size_text(uintmax_t bytes) {
  char text[32];
  // Under 1024 is exact bytes; 1536 prints "1.5 KB" and 3 * 1024 * 1024 prints "3.0 MB".
  if (bytes < 1024)
    std::snprintf(text, sizeof text, "%ju bytes", bytes);
  else if (bytes < 1024 * 1024)
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(bytes) / 1024);
  else
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024 * 1024));
  return text;
}

namespace {

// A code point inside any of these ranges takes two columns; every other one takes one.
bool is_wide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
         (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

size_t display_width(std::string_view utf8) {
  size_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence length; a stray continuation byte counts alone, and the
    // clamp keeps a sequence cut off at the end inside the view. A Chinese character's three bytes
    // add 2.
    size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    n = std::min(n, utf8.size() - i);
    width += is_wide(vx::textbase::first_code_point(utf8.substr(i, n))) ? 2 : 1;
    i += n;
  }
  return width;
}

std::string pad_to_width(const std::string& utf8, size_t width) {
  size_t used = display_width(utf8);
  // Text already as wide as width or wider is returned unchanged, never cut.
  return used >= width ? utf8 : utf8 + std::string(width - used, ' ');
}

fs::path find_engine(const Args& args) {
  if (args.has("--engine")) return args.get("--engine");
  // An empty VXENGINE is ignored as if it were unset.
  if (const char* env = std::getenv("VXENGINE"); env && *env) return env;
  fs::path self = fs::path(vx::platform::executable_path()).parent_path();
  // Beside vxtool first, then the build tree's src folder; the hit is returned canonical.
  for (fs::path candidate : {self / "vxengine", self / ".." / "src" / "vxengine"})
    if (fs::exists(candidate)) return fs::canonical(candidate);
  throw ToolError("cannot find the vxengine binary; pass --engine PATH");
}

}  // namespace vxtool
