// The registry's store: one text file shared by every engine of the user.
// Lines are "K path" (a key; the lines after it are its values),
// "V name type data" (a value) and "D name" (a value deleted), every text in
// hexadecimal. A change appends its lines under a lock, so two engines
// writing at once lose nothing and a write costs what it changed; the file
// is rewritten whole (atomically) only to compact it. Each engine keeps a
// view of the file and reads only what others appended since.
//
// A line that cannot be read is skipped with everything it would govern (a
// damaged key line takes its values along), reported once, and kept as it
// is when the file is compacted: a read error never makes the store lose
// what it had.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vx::compat::win32::registry {

struct Value {
  std::string name;  // as first written
  uint32_t type = 0;
  std::string data;
};
struct Key {
  std::map<std::string, Value> values;  // by lower-case name
};
// Keys by their full path in lower case ("hkey_current_user\software\x").
using Keys = std::map<std::string, Key>;

// What reading store text found besides the keys.
struct ParseState {
  std::string current;         // path of the key the next value lines belong to
  bool have_key = false;
  bool in_damaged_key = false;  // the last key line could not be read
  std::vector<std::string> damaged;  // unreadable lines, as they were
};

// Applies complete lines of store text (a final line without its line end
// is damaged) to `keys`.
void parse_store_text(std::string_view text, Keys& keys, ParseState& state);

std::string key_line(std::string_view path);
std::string value_line(const Value& value);
std::string deletion_line(std::string_view name);
// The whole store as text: the keys, then the damaged lines as they were.
std::string store_text(const Keys& keys, const std::vector<std::string>& damaged);

class Store {
 public:
  using Replace = std::function<bool(const std::string& path, std::string_view bytes)>;
  using Report = std::function<void(std::string_view message)>;
  // `replace` writes a whole file atomically; `report` receives (in UTF-8) the one
  // message about damaged lines and any failed write.
  Store(std::string path, Replace replace, Report report);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  // Brings the view up to date with the file.
  void refresh();
  const Keys& keys() const { return keys_; }

  // Each change is appended to the file under the lock; false when it could
  // not be written (the view then stays as the file has it).
  bool create_keys(const std::vector<std::string>& paths);
  bool set_value(const std::string& path, const Value& value);
  bool delete_value(const std::string& path, std::string_view lower_name);

 private:
  bool append(const std::string& lines);
  void read_from(int fd, uint64_t from, uint64_t to);
  void reload(int fd);
  void compact();

  void report_damage(bool cut_line);

  std::string path_;
  Replace replace_;
  Report report_;
  int lock_fd_ = -1;
  Keys keys_;
  ParseState state_;
  uint64_t device_ = 0, inode_ = 0;
  uint64_t read_to_ = 0;       // bytes of the file in the view
  uint64_t compacted_size_ = 0;  // size after the last full write or read
  bool reported_ = false;
};

}  // namespace vx::compat::win32::registry
