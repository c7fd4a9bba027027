#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <strings.h>
#include <unordered_map>
#include <vector>

#include "platform/bundled_file_table.h"
#include "platform/directory.h"
#include "textbase/encoding.h"
#include "platform/save_folder.h"

namespace vx::platform {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry names of the folders the case walk searched, so a walk through
// a folder it searched before does not read the folder again. A listing
// stands while the folder's modification time and inode are as they were
// when it was read, and only if that modification lay at least two seconds
// before the reading: a change within the same tick of the file system's
// clock would leave the time as it was. Past kMostListings folders the
// cache starts over.
class ListingCache {
 public:
  // The entry of `dir` named `name`, or else the first whose name equals it
  // ignoring ASCII case; empty when there is none or the folder cannot be listed.
  std::string find(const std::string& dir, const std::string& name) {
    const std::string folder = dir.empty() ? "." : dir;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = listings_.find(folder);
    if (it == listings_.end() || !it->second.stands(st)) {
      Listing fresh{st.st_mtim, st.st_ino, now(), {}};
      DIR* d = opendir(folder.c_str());
      if (!d) return {};
      while (dirent* e = readdir(d)) fresh.names.emplace_back(e->d_name);
      closedir(d);
      if (listings_.size() >= kMostListings) listings_.clear();
      it = listings_.insert_or_assign(folder, std::move(fresh)).first;
    }
    const std::vector<std::string>& names = it->second.names;
    if (std::find(names.begin(), names.end(), name) != names.end()) return name;
    for (const std::string& entry : names)
      if (strcasecmp(entry.c_str(), name.c_str()) == 0) return entry;
    return {};
  }

 private:
  static constexpr size_t kMostListings = 256;

  struct Listing {
    timespec modified;
    ino_t inode;
    time_t read_at;
    std::vector<std::string> names;

    bool stands(const struct stat& st) const {
      return st.st_ino == inode && st.st_mtim.tv_sec == modified.tv_sec && st.st_mtim.tv_nsec == modified.tv_nsec &&
             modified.tv_sec + 2 <= read_at;
    }
  };

  static time_t now() {
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec;
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
};

std::string entry_named(const std::string& dir, const std::string& name) {
  static ListingCache cache;
  return cache.find(dir, name);
}

// The existing files and folders the case walk found for names given in the
// wrong case: asked again, such a name costs one check that the answer still
// exists instead of a check of every folder on the way. Past kMostNames the
// cache starts over.
class ResolvedNames {
 public:
  std::optional<std::string> find(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = names_.find(path);
    if (it == names_.end()) return std::nullopt;
    return it->second;
  }
  void keep(const std::string& path, const std::string& found) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (names_.size() >= kMostNames) names_.clear();
    names_.insert_or_assign(path, found);
  }

 private:
  static constexpr size_t kMostNames = 1024;
  std::mutex mutex_;
  std::unordered_map<std::string, std::string> names_;
};

// The path as the game names it, case matched.
std::string game_path(std::string_view gbk_path) {
  std::string path = plain_native_path(gbk_path);
  if (path.empty() || exists(path)) return path;
  static ResolvedNames resolved;
  if (std::optional<std::string> found = resolved.find(path); found && exists(*found)) return *found;

  // Walk the components, replacing each missing one by its case-insensitive
  // twin. A folder that cannot be listed keeps the names given in it.
  std::string result = path[0] == '/' ? "/" : "";
  size_t pos = path[0] == '/' ? 1 : 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    if (!part.empty()) {
      std::string entry = part == "." || part == ".." ? std::string() : entry_named(result, part);
      result += entry.empty() ? part : entry;
    }
    if (end < path.size()) result += '/';
    pos = end + 1;
  }
  if (result != path && exists(result)) resolved.keep(path, result);
  return result;
}

}  // namespace

std::string plain_native_path(std::string_view gbk_path) {
  std::string path = textbase::gbk_to_native_name(gbk_path);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

std::string native_path(std::string_view gbk_path) {
  std::string path = game_path(gbk_path);
  std::string saved = save_folder_twin(path);
  return !saved.empty() && exists(saved) ? saved : path;
}

std::string native_write_path(std::string_view gbk_path, bool keep_content) {
  std::string path = game_path(gbk_path);
  std::string saved = save_folder_twin(path);
  if (saved.empty()) return path;
  if (!exists(saved)) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(saved).parent_path(), ec);
    if (keep_content && exists(path)) copy_native_file(path, saved);
  }
  return saved;
}

std::optional<std::string> read_native_file(const std::string& path, uint64_t max_bytes) {
  // Only regular files: a named pipe would block the open (and the read),
  // a device such as /dev/zero would never end. O_NONBLOCK keeps the open
  // of a pipe from waiting for a writer; for regular files it changes nothing.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  const bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) > max_bytes) {
    close(fd);
    // Callers report errno: a folder, something that is no regular file
    // (read as missing), or a file over the caller's limit.
    if (known) errno = S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? ENOENT : EFBIG;
    return std::nullopt;
  }
  std::string data;
  data.resize(st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
  size_t got = 0;
  for (;;) {
    char extra[4096];
    // Once the reported size is read, probe with a small buffer: most files
    // end there, and growing the string would copy the whole file again.
    bool full = got == data.size();
    ssize_t n = full ? read(fd, extra, sizeof extra) : read(fd, data.data() + got, data.size() - got);
    if (n < 0 || (full && got + static_cast<uint64_t>(n) > max_bytes)) {  // a file that grows past the limit
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (full) data.append(extra, static_cast<size_t>(n));  // files that grow or report size 0
    got += static_cast<size_t>(n);
  }
  close(fd);
  data.resize(got);
  return data;
}

bool write_native_file(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return close(fd) == 0;
}

std::optional<MappedFile> MappedFile::open(const std::string& native_path) {
  int fd = ::open(native_path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  size_t size = static_cast<size_t>(st.st_size);
  void* data = size > 0 ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
  close(fd);
  if (data == MAP_FAILED) return std::nullopt;
  return MappedFile(data, size);
}

MappedFile::MappedFile(MappedFile&& other) noexcept : data_(other.data_), size_(other.size_) {
  other.data_ = nullptr;
  other.size_ = 0;
}

MappedFile::~MappedFile() {
  if (data_) munmap(data_, size_);
}

std::optional<std::string> read_file(std::string_view gbk_path, uint64_t max_bytes) {
  if (std::optional<std::string> bundled = read_bundled_file(gbk_path)) {
    if (bundled->size() <= max_bytes) return bundled;
    errno = EFBIG;
    return std::nullopt;
  }
  return read_native_file(native_path(gbk_path), max_bytes);
}

bool write_file(std::string_view gbk_path, std::string_view bytes) {
  return replace_native_file(native_write_path(gbk_path), bytes);
}

bool delete_file(std::string_view gbk_path) {
  return unlink(native_path(gbk_path).c_str()) == 0;
}

std::string executable_path() {
  std::vector<char> buf(PATH_MAX);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

namespace {

struct GameFile {
  std::string path;
  bool given = false;
};

const GameFile& game_file() {
  static const GameFile file = [] {
    GameFile f;
    const char* named = std::getenv("VX_GAME_FILE");
    if (named && *named) {
      f.path = named[0] == '/' ? std::string(named) : current_directory() + "/" + named;
      f.given = true;
    } else {
      f.path = executable_path();
    }
    unsetenv("VX_GAME_FILE");
    return f;
  }();
  return file;
}

}  // namespace

std::string game_file_path() { return game_file().path; }
bool game_file_given() { return game_file().given; }

std::string current_directory() {
  std::vector<char> buf(PATH_MAX);
  return getcwd(buf.data(), buf.size()) ? std::string(buf.data()) : std::string();
}

bool change_directory(const std::string& native) { return chdir(native.c_str()) == 0; }

}  // namespace vx::platform
