// A read-only file that is read again and again over a long time (an
// animation pack whose frames are loaded on demand) without holding a file
// descriptor for all that time: only the files read most recently keep one
// open (at most kPooledDescriptors of them); the others open their file again
// when next read. A file opened again must still be the same file (device
// and inode); if it was replaced or removed meanwhile, reads give nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vx::platform {

inline constexpr size_t kPooledDescriptors = 16;

class PooledFile {
 public:
  // The regular file at the GBK path (relative paths from the current
  // directory); nullptr when there is none or it cannot be opened.
  static std::unique_ptr<PooledFile> open(std::string_view gbk_path);
  ~PooledFile();
  PooledFile(const PooledFile&) = delete;
  PooledFile& operator=(const PooledFile&) = delete;

  // Current length in bytes; 0 when the file can no longer be opened.
  int64_t size() const;
  // Up to `length` bytes from `offset`: fewer at the end of the file, none
  // for a negative offset or length or a file that can no longer be opened.
  std::string read_at(int64_t offset, int64_t length) const;

 private:
  PooledFile(std::string path, uint64_t device, uint64_t inode) : path_(std::move(path)), device_(device), inode_(inode) {}
  // The open descriptor, opened again if needed; -1 when that fails.
  int descriptor() const;
  void close_descriptor() const;

  std::string path_;  // absolute native path
  uint64_t device_ = 0;
  uint64_t inode_ = 0;
  mutable int fd_ = -1;

  friend class DescriptorPool;
};

}  // namespace vx::platform
