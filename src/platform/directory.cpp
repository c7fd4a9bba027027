#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

namespace vx::platform {
namespace {

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// Creates a new, empty file beside `path` with a name nobody uses; -1 on failure.
int create_temporary_beside(const std::string& path, std::string& temp_path) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    int fd = open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Fills a temporary file through `fill` and renames it over `path`. `mode`,
// when given, becomes the new file's permissions.
bool replace_through(const std::string& path, std::optional<mode_t> mode,
                     const std::function<bool(int)>& fill) {
  std::string temp;
  int fd = create_temporary_beside(path, temp);
  if (fd < 0) return false;
  // The data reaches the disk before the rename makes it the file, so even a
  // crash of the system leaves the old or the new content.
  bool ok = (!mode || fchmod(fd, *mode) == 0) && fill(fd) && fdatasync(fd) == 0;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

}  // namespace

std::optional<std::vector<DirectoryEntry>> list_directory(const std::string& native_dir) {
  std::string dir = native_dir.empty() ? std::string(".") : native_dir;
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::string prefix = dir.back() == '/' ? dir : dir + "/";
  std::vector<DirectoryEntry> entries;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    bool is_dir = stat((prefix + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    entries.push_back({name, is_dir});
  }
  closedir(d);
  return entries;
}

bool path_exists(const std::string& native) {
  struct stat st;
  return !native.empty() && stat(native.c_str(), &st) == 0;
}

bool copy_native_file(const std::string& from, const std::string& to) {
  int in = open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);  // a pipe must not block
  if (in < 0) return false;
  struct stat src, dst;
  bool ok = fstat(in, &src) == 0 && S_ISREG(src.st_mode);
  if (ok && stat(to.c_str(), &dst) == 0)
    ok = !S_ISDIR(dst.st_mode) && !(dst.st_dev == src.st_dev && dst.st_ino == src.st_ino);
  ok = ok && replace_through(to, src.st_mode & 07777, [in](int out) {
         char buf[65536];
         for (;;) {
           ssize_t n = read(in, buf, sizeof buf);
           if (n < 0 && errno == EINTR) continue;
           if (n < 0) return false;
           if (n == 0) return true;
           if (!write_all(out, std::string_view(buf, static_cast<size_t>(n)))) return false;
         }
       });
  close(in);
  return ok;
}

bool replace_native_file(const std::string& path, std::string_view bytes) {
  struct stat st;
  std::optional<mode_t> mode;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return false;
    mode = st.st_mode & 07777;
  }
  return replace_through(path, mode, [bytes](int fd) { return write_all(fd, bytes); });
}

}  // namespace vx::platform
