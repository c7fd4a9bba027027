// Shared pieces of vxtool's commands: argument parsing, errors, folders.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vxtool {

namespace fs = std::filesystem;

// A user-facing failure: printed as "vxtool: message", exit code 1.
struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Positional arguments and "--name value" / "-o value" options of one command.
struct Args {
  std::vector<std::string> positional;
  std::multimap<std::string, std::string> options;

  bool has(const std::string& name) const { return options.count(name) > 0; }
  std::string get(const std::string& name, const std::string& fallback = "") const;
  std::vector<std::string> all(const std::string& name) const;
  std::string need_positional(size_t index, const char* what) const;
  // The value of a required option, e.g. need_option("-o", "OUTPUT").
  std::string need_option(const std::string& name, const char* what) const;
};

// A flag stands alone ("--no-assets"); a value option takes the next argument
// ("-o OUTPUT") and may be given more than once (Args::all reads every one).
enum class OptionKind { flag, value };

struct CommandOption {
  const char* name;
  OptionKind kind;
};

enum class ArgumentStyle {
  // Options and positional arguments in any order; --help or -h anywhere
  // prints the help. Options the command does not declare take a value.
  options_anywhere,
  // vxtool's options, then FILE: FILE and everything after it are
  // positional, handed on as they are ("--" also ends the options). Only
  // the options before FILE are looked at for --help; undeclared ones fail.
  command_line_after_file,
};

// One row of vxtool's command table (commands.cpp).
struct Command {
  const char* name;
  int (*run)(const Args&);
  const char* summary;  // one line of `vxtool --help`
  const char* help;     // `vxtool NAME --help`
  std::vector<CommandOption> options;
  ArgumentStyle style = ArgumentStyle::options_anywhere;
};

// Whether the arguments after the command's name ask for its help.
bool asks_for_help(const Command& command, int argc, char** argv);

// The arguments after the command's name, read by the command's row.
Args parse_command_arguments(const Command& command, int argc, char** argv);

// Regular files under `dir`, recursively, sorted by relative path.
std::vector<fs::path> files_under(const fs::path& dir);

std::string read_bytes(const fs::path& path);
void write_bytes(const fs::path& path, const std::string& bytes);

// The lines of a text file, without their "\n" or "\r\n"; a last line
// without a line break counts, the empty rest after a final break does not.
std::vector<std::string> text_lines(const std::string& text);

// `text` with A-Z turned into a-z (file extensions).
std::string ascii_lower(std::string text);

// A byte count for people: "512 bytes", "4.2 KB", "16.1 MB".
std::string size_text(uintmax_t bytes);

// Columns a UTF-8 text takes on a terminal: East Asian wide characters
// (Chinese, full-width forms) take two, others one.
size_t display_width(std::string_view utf8);

// `utf8` followed by blanks up to `width` columns.
std::string pad_to_width(const std::string& utf8, size_t width);

// The engine binary: --engine, $VXENGINE, then next to vxtool or in the build tree.
fs::path find_engine(const Args& args);

}  // namespace vxtool
