#include "platform/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/bundled_file_table.h"
#include "platform/files.h"

namespace vx::platform {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = other.fd_;
    base_ = other.base_;
    limit_ = other.limit_;
    other.fd_ = -1;
  }
  return *this;
}

bool FileHandle::open(std::string_view gbk_path, Access access) {
  close();
  if (access == Access::read) {
    if (std::optional<BundledFile> bundled = find_bundled_file(gbk_path)) {
      fd_ = fcntl(bundled_files_descriptor(), F_DUPFD_CLOEXEC, 0);
      base_ = static_cast<int64_t>(bundled->offset);
      limit_ = static_cast<int64_t>(bundled->size);
      return fd_ >= 0;
    }
  }
  // O_NONBLOCK: opening a named pipe must not wait for a writer; the check
  // below refuses it (and devices) anyway, and regular files ignore the flag.
  int flags = (access == Access::read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  const std::string path = access == Access::read ? native_path(gbk_path) : native_write_path(gbk_path, true);
  int fd = ::open(path.c_str(), flags);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool FileHandle::create(std::string_view gbk_path) {
  close();
  fd_ = ::open(native_write_path(gbk_path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  base_ = 0;
  limit_ = -1;
  return fd_ >= 0;
}

FileHandle FileHandle::duplicate() const {
  FileHandle copy;
  if (fd_ >= 0) copy.fd_ = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  copy.base_ = base_;
  copy.limit_ = limit_;
  return copy;
}

void FileHandle::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  base_ = 0;
  limit_ = -1;
}

int64_t FileHandle::size() const {
  if (fd_ >= 0 && limit_ >= 0) return limit_;
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

std::string FileHandle::read_at(int64_t offset, int64_t length) const {
  if (fd_ < 0 || offset < 0 || length <= 0) return {};
  // Small reads (animation frames) go straight to pread; only a large length
  // is first limited to what the file holds, so a damaged length cannot make
  // us allocate more than the file.
  constexpr int64_t kSmallRead = 1 << 20;
  if (length > kSmallRead || limit_ >= 0) length = std::min(length, size() - offset);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    ssize_t n = pread(fd_, bytes.data() + got, bytes.size() - got, static_cast<off_t>(base_ + offset + static_cast<int64_t>(got)));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

bool FileHandle::append(std::string_view bytes) {
  if (fd_ < 0 || limit_ >= 0) return false;
  if (lseek(fd_, 0, SEEK_END) < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace vx::platform
