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

// Positional arguments and "--name value" / "-o value" options. Options
// listed in `flags` take no value.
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

Args parse_args(int argc, char** argv, const std::vector<std::string>& flags = {});

// Regular files under `dir`, recursively, sorted by relative path.
std::vector<fs::path> files_under(const fs::path& dir);

std::string read_bytes(const fs::path& path);
void write_bytes(const fs::path& path, const std::string& bytes);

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
