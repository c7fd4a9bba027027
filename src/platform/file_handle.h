// A file kept open for positioned reads and appends: what animation packs,
// pack files and map files hold between calls. Paths are GBK and go through
// native_path. Reads never reach past the end of the file. A file carried
// inside a packaged game (bundled_file_table.h) opens for reading as that
// part of the executable.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::platform {

class FileHandle {
 public:
  enum class Access { read, read_write };

  FileHandle() = default;
  ~FileHandle() { close(); }
  FileHandle(FileHandle&& other) noexcept : fd_(other.fd_), base_(other.base_), limit_(other.limit_) {
    other.fd_ = -1;
  }
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  // Opens an existing regular file; false (and closed) otherwise.
  bool open(std::string_view gbk_path, Access access);
  // Creates the file empty (replacing an existing one), open for reading and writing.
  bool create(std::string_view gbk_path);
  // A second handle on the same open file; closed when this one is.
  FileHandle duplicate() const;
  void close();
  bool is_open() const { return fd_ >= 0; }

  // Current length in bytes; 0 when closed.
  int64_t size() const;
  // Up to `length` bytes from `offset`: fewer at the end of the file, none for
  // a negative offset or length or a closed handle.
  std::string read_at(int64_t offset, int64_t length) const;
  // Writes the bytes at the end of the file; false when not all were written.
  bool append(std::string_view bytes);

 private:
  int fd_ = -1;
  int64_t base_ = 0;    // where the file starts in fd_ (a bundled file)
  int64_t limit_ = -1;  // its length when it is a part of fd_, else -1
};

}  // namespace vx::platform
