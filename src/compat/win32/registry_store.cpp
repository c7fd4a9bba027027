#include "compat/win32/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vx::compat::win32::registry {
namespace {

// Marks where the kept damaged lines begin in a compacted store: the lines
// after it belong to no key, so a value line among them stays unread.
constexpr std::string_view kDamagedSection = "K !";
constexpr uint64_t kMinJournal = 64 * 1024;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) out += kDigits[c >> 4], out += kDigits[c & 15];
  return out.empty() ? "-" : out;
}

int digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool unhex(std::string_view text, std::string& out) {
  out.clear();
  if (text == "-") return true;
  if (text.empty() || text.size() % 2) return false;
  for (size_t i = 0; i < text.size(); i += 2) {
    int high = digit(text[i]), low = digit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
  }
  return true;
}

bool decimal(std::string_view text, uint32_t& out) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return false;
  out = static_cast<uint32_t>(v);
  return true;
}

std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  for (size_t at = 0; at <= line.size();) {
    size_t end = line.find(' ', at);
    if (end == std::string_view::npos) end = line.size();
    words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// One line; false when it cannot be read.
bool apply_line(std::string_view line, Keys& keys, ParseState& state) {
  if (line == kDamagedSection) {
    state.in_damaged_key = true;
    return true;
  }
  std::vector<std::string_view> w = words_of(line);
  std::string a;
  if (w[0] == "K" && w.size() == 2 && unhex(w[1], a)) {
    keys[a];
    state.current = std::move(a);
    state.have_key = true;
    state.in_damaged_key = false;
    return true;
  }
  if (w[0] == "K") {
    state.in_damaged_key = true;  // its values cannot be placed either
    return false;
  }
  if (!state.have_key || state.in_damaged_key) return false;
  uint32_t type = 0;
  std::string data;
  if (w[0] == "V" && w.size() == 4 && unhex(w[1], a) && decimal(w[2], type) && unhex(w[3], data)) {
    keys[state.current].values[lower(a)] = Value{a, type, std::move(data)};
    return true;
  }
  if (w[0] == "D" && w.size() == 2 && unhex(w[1], a)) {
    keys[state.current].values.erase(lower(a));
    return true;
  }
  return false;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool read_range(int fd, uint64_t from, uint64_t to, std::string& out) {
  out.resize(to - from);
  size_t done = 0;
  while (done < out.size()) {
    ssize_t n = pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(from + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  return done == to - from;
}

class FileLock {
 public:
  FileLock(int fd, int how) : fd_(fd) {
    if (fd_ >= 0)
      while (flock(fd_, how) != 0 && errno == EINTR) {
      }
  }
  ~FileLock() {
    if (fd_ >= 0) flock(fd_, LOCK_UN);
  }

 private:
  int fd_;
};

}  // namespace

void parse_store_text(std::string_view text, Keys& keys, ParseState& state) {
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    // Every carriage return at the end goes, so that a line is the same
    // when read back from what was written of it.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (end == std::string_view::npos) {
      // Cut before its end: its value may be cut too. It is kept ended with
      // "!", as a store ends a line a dead writer cut, so that it stays
      // unread when written back whole; an empty line holds nothing to keep.
      const std::string kept = std::string(line) + "!";
      if (!line.empty() && kept != kDamagedSection) state.damaged.push_back(kept);
      break;
    }
    if (!line.empty() && !apply_line(line, keys, state)) state.damaged.emplace_back(line);
    at = end + 1;
  }
}

std::string key_line(std::string_view path) { return "K " + hex(path) + "\n"; }

std::string value_line(const Value& value) {
  return "V " + hex(value.name) + " " + std::to_string(value.type) + " " + hex(value.data) + "\n";
}

std::string deletion_line(std::string_view name) { return "D " + hex(name) + "\n"; }

std::string store_text(const Keys& keys, const std::vector<std::string>& damaged) {
  std::string text;
  for (const auto& [path, key] : keys) {
    text += key_line(path);
    for (const auto& [lower_name, value] : key.values) text += value_line(value);
  }
  if (!damaged.empty()) {
    text += kDamagedSection;
    text += '\n';
    for (const std::string& line : damaged) text += line + "\n";
  }
  return text;
}

Store::Store(std::string path, Replace replace, Report report)
    : path_(std::move(path)), replace_(std::move(replace)), report_(std::move(report)) {
  lock_fd_ = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
}

Store::~Store() {
  if (lock_fd_ >= 0) close(lock_fd_);
}

void Store::report_damage(bool cut_line) {
  const size_t count = state_.damaged.size() + (cut_line ? 1 : 0);
  if (reported_ || count == 0) return;
  reported_ = true;
  report_("registry: " + std::to_string(count) + " damaged line(s) of " + path_ +
          " could not be read and were skipped; they stay in the file as they are\r\n");
}

void Store::read_from(int fd, uint64_t from, uint64_t to) {
  std::string text;
  read_range(fd, from, to, text);
  // Only whole lines: a line without its end was cut by a writer that died
  // (writers hold the lock while they write); the next writer ends it, and
  // it is read then, as a damaged line.
  const size_t end = text.rfind('\n');
  if (end != std::string::npos) {
    parse_store_text(std::string_view(text).substr(0, end + 1), keys_, state_);
    read_to_ = from + end + 1;
  }
  report_damage(end == std::string::npos ? !text.empty() : end + 1 < text.size());
}

void Store::reload(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return;
  keys_.clear();
  state_ = ParseState{};
  device_ = st.st_dev, inode_ = st.st_ino;
  read_to_ = 0;
  read_from(fd, 0, static_cast<uint64_t>(st.st_size));
  compacted_size_ = read_to_;
}

void Store::refresh() {
  struct stat st;
  if (stat(path_.c_str(), &st) != 0) {
    if (errno == ENOENT && (inode_ != 0 || !keys_.empty())) {  // removed: nothing is stored now
      keys_.clear();
      state_ = ParseState{};
      device_ = inode_ = read_to_ = compacted_size_ = 0;
    }
    return;
  }
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (st.st_dev == device_ && st.st_ino == inode_ && size == read_to_) return;
  FileLock lock(lock_fd_, LOCK_SH);
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  if (fstat(fd, &st) == 0) {
    if (static_cast<uint64_t>(st.st_dev) != device_ || st.st_ino != inode_ || static_cast<uint64_t>(st.st_size) < read_to_) {
      reload(fd);
    } else {
      read_from(fd, read_to_, static_cast<uint64_t>(st.st_size));
    }
  }
  close(fd);
}

bool Store::append(const std::string& lines) {
  FileLock lock(lock_fd_, LOCK_EX);
  int fd = open(path_.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    report_("registry: cannot open " + path_ + " for writing\r\n");
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (ok) {
    // Catch up with what others wrote, so the view and the file agree.
    if (static_cast<uint64_t>(st.st_dev) != device_ || st.st_ino != inode_ || static_cast<uint64_t>(st.st_size) < read_to_) {
      reload(fd);
    } else {
      read_from(fd, read_to_, static_cast<uint64_t>(st.st_size));
    }
    const uint64_t size = static_cast<uint64_t>(st.st_size);
    std::string out;
    char last = '\n';
    if (size > 0 && pread(fd, &last, 1, static_cast<off_t>(size - 1)) != 1) last = '\n';
    if (last != '\n') out = "!\n";  // ends a line a dead writer cut, as a damaged one
    out += lines;
    ok = write_all(fd, out);
    if (!ok) {
      if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        // The part written stays; it ends in a cut line, read as damaged.
      }
      report_("registry: could not write to " + path_ + " (" + std::string(std::strerror(errno)) + ")\r\n");
    } else {
      read_from(fd, read_to_, size + out.size());
    }
  }
  close(fd);
  if (ok && read_to_ - compacted_size_ > std::max(compacted_size_, kMinJournal)) compact();
  return ok;
}

// Rewrites the store as its content alone (called with the lock held).
void Store::compact() {
  std::string text = store_text(keys_, state_.damaged);
  if (!replace_(path_, text)) return;  // the journal stays; nothing is lost
  struct stat st;
  if (stat(path_.c_str(), &st) != 0) return;
  device_ = st.st_dev, inode_ = st.st_ino;
  read_to_ = compacted_size_ = static_cast<uint64_t>(st.st_size);
}

bool Store::create_keys(const std::vector<std::string>& paths) {
  std::string lines;
  for (const std::string& path : paths) lines += key_line(path);
  return lines.empty() || append(lines);
}

bool Store::set_value(const std::string& path, const Value& value) {
  return append(key_line(path) + value_line(value));
}

bool Store::delete_value(const std::string& path, std::string_view lower_name) {
  return append(key_line(path) + deletion_line(lower_name));
}

}  // namespace vx::compat::win32::registry
