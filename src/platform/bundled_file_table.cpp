/*
 * Keeps one process-wide table of files carried in the executable. Mounting opens the executable,
 * records its modification time and the game folder, and indexes each file under its normalised
 * name and a lower-case copy. A lookup converts the GBK path to UTF-8 and normalises it. It strips
 * the game folder from absolute paths and tries an exact match before the case-insensitive one. It
 * declines the bundled copy when the folder's file is newer. Reads copy the bytes with positioned
 * reads on the kept descriptor.
 */
#include "platform/bundled_file_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>

#include "textbase/encoding.h"
#include "platform/files.h"

namespace vx::platform {
namespace {

struct Table {
  int fd = -1;
  timespec packaged_at{};                               // the executable's modification time
  std::string folder;                                   // the game folder, native, no trailing "/"
  std::map<std::string, BundledFile> by_name;           // normalised name
  // Several normalised names can share one lower-case key; a lookup takes whichever entry find
  // returns for it.
  std::multimap<std::string, std::string> by_lower;     // lower-case name -> normalised name
};

Table& table() {
  static Table t;
  return t;
}

std::string lower_ascii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// "\" as "/", empty and "." components dropped, ".." taking one back.
std::string normalise(std::string_view path) {
  // Example: "a\.\b/../c" keeps a, skips ".", pushes b, pops it for "..", and keeps c, giving
  // "a/c". A leading ".." with nothing to take back is dropped.
  std::vector<std::string> parts;
  std::string part;
  auto flush = [&] {
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '/' || c == '\\')
      flush();
    else
      part += c;
  }
  flush();
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

// Whether the folder holds a file of this name newer than the executable.
bool written_after_packaging(std::string_view gbk_path) {
  struct stat st;
  // A folder file that is missing or cannot be stat'd counts as not newer, so the bundled copy is
  // used.
  if (stat(native_path(gbk_path).c_str(), &st) != 0) return false;
  const timespec& packaged = table().packaged_at;
  // Seconds are compared first, then nanoseconds; equal times count as not newer.
  return st.st_mtim.tv_sec > packaged.tv_sec ||
         (st.st_mtim.tv_sec == packaged.tv_sec && st.st_mtim.tv_nsec > packaged.tv_nsec);
}

}  // namespace

void mount_bundled_files(const std::string& executable_path, std::vector<BundledFile> files) {
  Table& t = table();
  // With no files nothing is opened, so the descriptor stays -1 and every lookup stops at the
  // empty table.
  if (files.empty()) return;
  t.fd = ::open(executable_path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  // If the executable cannot be opened or stat'd, no names are entered, and every lookup misses.
  if (t.fd < 0 || fstat(t.fd, &st) != 0) return;
  t.packaged_at = st.st_mtim;
  // One leading "/" lets the folder be compared with absolute paths normalised the same way; for
  // example, "/home/g/" becomes "/home/g".
  t.folder = "/" + normalise(current_directory());
  for (BundledFile& file : files) {
    std::string name = normalise(file.name);
    t.by_lower.emplace(lower_ascii(name), name);
    // When two files normalise to the same name, emplace keeps the first.
    t.by_name.emplace(name, std::move(file));
  }
}

std::optional<BundledFile> find_bundled_file(std::string_view gbk_path) {
  Table& t = table();
  if (t.by_name.empty()) return std::nullopt;
  std::string utf8 = textbase::gbk_to_utf8(gbk_path);
  std::string name;
  if (!utf8.empty() && (utf8[0] == '/' || utf8[0] == '\\')) {
    std::string absolute = "/" + normalise(utf8);
    // Only paths under the folder match. With folder "/home/g", "/home/g/save/1.dat" yields
    // "save/1.dat", and "/home/other" returns nothing.
    if (absolute.compare(0, t.folder.size() + 1, t.folder + "/") != 0) return std::nullopt;
    name = absolute.substr(t.folder.size() + 1);
  } else {
    name = normalise(utf8);
  }
  const BundledFile* found = nullptr;
  if (auto it = t.by_name.find(name); it != t.by_name.end())
    found = &it->second;
  else if (auto lower = t.by_lower.find(lower_ascii(name)); lower != t.by_lower.end())
    found = &t.by_name.at(lower->second);
  // The newer-file check uses the caller's own path, not the normalised name.
  if (!found || written_after_packaging(gbk_path)) return std::nullopt;
  return *found;
}

std::optional<std::string> read_bundled_file(std::string_view gbk_path) {
  std::optional<BundledFile> file = find_bundled_file(gbk_path);
  if (!file) return std::nullopt;
  std::string bytes(static_cast<size_t>(file->size), '\0');
  size_t got = 0;
  // pread may return fewer bytes than asked, so the loop continues until all are read. On an error
  // or an early end (n <= 0) the read gives nothing.
  while (got < bytes.size()) {
    ssize_t n = pread(table().fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(file->offset + got));
    if (n <= 0) return std::nullopt;
    got += static_cast<size_t>(n);
  }
  return bytes;
}

int bundled_files_descriptor() { return table().fd; }

}  // namespace vx::platform
