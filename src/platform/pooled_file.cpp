#include "platform/pooled_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <list>

#include "platform/files.h"

namespace vx::platform {

// The files that hold a descriptor, most recently read first.
class DescriptorPool {
 public:
  // Never destroyed: files may be released after static objects are gone.
  static DescriptorPool& instance() {
    static auto* pool = new DescriptorPool;
    return *pool;
  }

  // `file` was just read: it moves to the front; the file at the back gives
  // its descriptor up when the pool is full.
  void touch(const PooledFile* file) {
    auto it = std::find(open_.begin(), open_.end(), file);
    if (it != open_.end()) {
      open_.splice(open_.begin(), open_, it);
      return;
    }
    open_.push_front(file);
    if (open_.size() > kPooledDescriptors) {
      const PooledFile* oldest = open_.back();
      open_.pop_back();
      oldest->close_descriptor();
    }
  }

  void forget(const PooledFile* file) { open_.remove(file); }

 private:
  std::list<const PooledFile*> open_;
};

namespace {

int open_regular(const std::string& path, struct stat& st) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::unique_ptr<PooledFile> PooledFile::open(std::string_view gbk_path) {
  std::string path = native_path(gbk_path);
  if (!path.empty() && path.front() != '/') path = current_directory() + "/" + path;
  struct stat st {};
  const int fd = open_regular(path, st);
  if (fd < 0) return nullptr;
  std::unique_ptr<PooledFile> file(
      new PooledFile(std::move(path), static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)));
  file->fd_ = fd;
  DescriptorPool::instance().touch(file.get());
  return file;
}

PooledFile::~PooledFile() {
  DescriptorPool::instance().forget(this);
  close_descriptor();
}

void PooledFile::close_descriptor() const {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int PooledFile::descriptor() const {
  if (fd_ < 0) {
    struct stat st {};
    const int fd = open_regular(path_, st);
    if (fd < 0) return -1;
    if (static_cast<uint64_t>(st.st_dev) != device_ || static_cast<uint64_t>(st.st_ino) != inode_) {
      ::close(fd);  // another file now has the name
      return -1;
    }
    fd_ = fd;
  }
  DescriptorPool::instance().touch(this);
  return fd_;
}

int64_t PooledFile::size() const {
  struct stat st {};
  const int fd = descriptor();
  if (fd < 0 || fstat(fd, &st) != 0) return 0;
  return static_cast<int64_t>(st.st_size);
}

std::string PooledFile::read_at(int64_t offset, int64_t length) const {
  if (offset < 0 || length <= 0) return {};
  const int fd = descriptor();
  if (fd < 0) return {};
  // A damaged length cannot make us allocate more than the file holds.
  length = std::min(length, size() - offset);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n =
        pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace vx::platform
