#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <strings.h>
#include <vector>

#include "platform/bundled_file_table.h"
#include "platform/directory.h"
#include "platform/encoding.h"
#include "platform/save_folder.h"

namespace vx::platform {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// The entry of `dir` whose name equals `name` ignoring ASCII case, or empty.
std::string find_entry_ignoring_case(const std::string& dir, const std::string& name) {
  DIR* d = opendir(dir.empty() ? "." : dir.c_str());
  if (!d) return {};
  std::string found;
  while (dirent* e = readdir(d)) {
    if (strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  closedir(d);
  return found;
}

// The path as the game names it, case matched.
std::string game_path(std::string_view gbk_path) {
  std::string path = gbk_to_native_name(gbk_path);
  for (char& c : path)
    if (c == '\\') c = '/';
  if (path.empty() || exists(path)) return path;

  // Walk the components, replacing each missing one by its case-insensitive twin.
  std::string result = path[0] == '/' ? "/" : "";
  size_t pos = path[0] == '/' ? 1 : 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(pos, end - pos);
    if (!part.empty()) {
      std::string candidate = result + part;
      if (!exists(candidate) && part != "." && part != "..") {
        std::string twin = find_entry_ignoring_case(result, part);
        if (!twin.empty()) candidate = result + twin;
      }
      result = candidate;
    }
    if (end < path.size()) result += '/';
    pos = end + 1;
  }
  return result;
}

}  // namespace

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
