#include "platform/directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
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

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
}

// "<path>.tmp<pid>_<n>", a new n each time.
std::string temporary_name(const std::string& path) {
  static unsigned counter = 0;
  return path + ".tmp" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

// Removes what writers of `path` that died (kill -9, a crash) left beside
// it: "<name>.tmp<pid>_<n>" of a process that no longer runs.
void remove_stale_temporaries(const std::string& path) {
  const std::string folder = folder_of(path);
  const size_t slash = path.rfind('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
  DIR* d = opendir(folder.c_str());
  if (!d) return;
  while (dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (!name.starts_with(prefix)) continue;
    std::string_view rest = name.substr(prefix.size());
    size_t cut = rest.find('_');
    if (cut == 0 || cut == std::string_view::npos || rest.find_first_not_of("0123456789_") != std::string_view::npos) continue;
    const long pid = std::strtol(std::string(rest.substr(0, cut)).c_str(), nullptr, 10);
    if (pid <= 0 || pid == getpid() || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

// An unnamed file in the folder of `path` (it vanishes with the process if
// it is never linked in), or a new file beside `path` with a name nobody
// uses where the file system has no unnamed files. -1 on failure.
int create_temporary_beside(const std::string& path, std::string& temp_path, bool& unnamed) {
  int fd = open(folder_of(path).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  unnamed = fd >= 0;
  if (unnamed) {
    temp_path.clear();
    return fd;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = temporary_name(path);
    fd = open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the unnamed file `fd` a name beside `path` that nobody uses.
bool link_beside(int fd, const std::string& path, std::string& temp_path) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = temporary_name(path);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_path.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
    if (errno != EEXIST) return false;
  }
  return false;
}

// Fills a temporary file through `fill` and renames it over `path`. `mode`,
// when given, becomes the new file's permissions. The temporary has no name
// until it is complete, so a writer killed while filling it leaves nothing
// behind; what older or other writers left is removed first.
bool replace_through(const std::string& path, std::optional<mode_t> mode,
                     const std::function<bool(int)>& fill) {
  remove_stale_temporaries(path);
  std::string temp;
  bool unnamed = false;
  int fd = create_temporary_beside(path, temp, unnamed);
  if (fd < 0) return false;
  // The data reaches the disk before the rename makes it the file, so even a
  // crash of the system leaves the old or the new content.
  bool ok = (!mode || fchmod(fd, *mode) == 0) && fill(fd) && fdatasync(fd) == 0;
  if (ok && unnamed) ok = link_beside(fd, path, temp);
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), path.c_str()) == 0;
  if (!ok && !temp.empty()) unlink(temp.c_str());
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
