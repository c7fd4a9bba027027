// Directory listing and the file operations beyond whole-file reads and
// writes: existence, copying, and replacing a file so that a failed write
// never leaves a half-written file behind. Paths here are native (UTF-8);
// callers turn game paths into native ones with native_path.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform {

struct DirectoryEntry {
  std::string name;  // native name, without directory
  bool is_directory = false;
};

// Entries of a directory without "." and "..", in the order the system gives
// them; nullopt when the directory cannot be opened. An empty path is the
// current directory. Links count as what they point to.
std::optional<std::vector<DirectoryEntry>> list_directory(const std::string& native_dir);

// True when a file or directory exists at the path.
bool path_exists(const std::string& native);

// Copies a regular file, replacing an existing destination. Fails when the
// source is not a regular file, the destination is a directory, or both name
// the same file (copying a file onto itself would empty it).
bool copy_native_file(const std::string& from, const std::string& to);

// Writes the bytes to a new file beside `path` and renames it over `path`,
// so that readers see either the old or the new content, never a part.
// An existing file keeps its permissions. On failure the temporary file is
// removed and `path` is left as it was.
bool replace_native_file(const std::string& path, std::string_view bytes);

}  // namespace vx::platform
