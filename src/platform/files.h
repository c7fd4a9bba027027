// Files through one path function. Games name files in GBK with Windows
// separators and were written against a case-insensitive file system; the
// path function turns such a name into the native (UTF-8) path of the file
// that Windows would have opened.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

// GBK to UTF-8, "\" to "/", and when the exact path does not exist, each
// component matched without regard to ASCII case. Components that match
// nothing are kept as given, so the result also names files to be created.
// In a read-only game folder a file that the game wrote is found in the
// save folder (save_folder.h) first.
std::string native_path(std::string_view gbk_path);

// The same conversion without the case walk and the save folder: the native
// path as named. Without a save folder in use, a reader opens it first and
// needs native_path only when that file is missing.
std::string plain_native_path(std::string_view gbk_path);

// The native path a write of the file goes to: native_path, or its twin in
// the save folder when the game folder is read-only (its folders created;
// with `keep_content` an existing file is copied there first, for updates
// and appends).
std::string native_write_path(std::string_view gbk_path, bool keep_content = false);

// Whole-file reads and writes by GBK name. A read finds a file carried
// inside a packaged game first. A write creates or replaces the
// file through a temporary file beside it (replace_native_file), so a failed
// or interrupted write leaves the old content whole.
// Reads only regular files (a pipe or a device gives nullopt at once) of at
// most `max_bytes`, so a caller that knows its format's limit refuses a huge
// file before reading it.
inline constexpr uint64_t kAnySize = UINT64_MAX;
std::optional<std::string> read_file(std::string_view gbk_path, uint64_t max_bytes = kAnySize);
bool write_file(std::string_view gbk_path, std::string_view bytes);
bool delete_file(std::string_view gbk_path);

// The same on native paths, for the engine's own files.
std::optional<std::string> read_native_file(const std::string& path, uint64_t max_bytes = kAnySize);
bool write_native_file(const std::string& path, std::string_view bytes);

// A file mapped into memory read-only: big files are read without copying
// them into a buffer first.
class MappedFile {
 public:
  static std::optional<MappedFile> open(const std::string& native_path);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  MappedFile& operator=(MappedFile&&) = delete;
  ~MappedFile();

  std::string_view bytes() const { return {static_cast<const char*>(data_), size_}; }

 private:
  MappedFile(void* data, size_t size) : data_(data), size_(size) {}
  void* data_;
  size_t size_;
};

// Native path of the running executable.
std::string executable_path();

// Native path of the file whose appended game packaged mode runs: this
// executable, unless the engine was started with the environment variable
// VX_GAME_FILE naming another file (`vxtool play` runs the game appended to
// a Windows .exe that way). The variable is read on the first call and
// removed from the environment, so programs the game starts do not inherit it.
std::string game_file_path();
// Whether VX_GAME_FILE named the game file.
bool game_file_given();

// Current directory as a native path, and a change of it.
std::string current_directory();
bool change_directory(const std::string& native);

}  // namespace vx::platform
