// The archive container: named byte entries, then a text index
// ("name|offset|length" records joined by "*"), then a 30-byte trailer
// ("offset|length|" padded with zero bytes) that locates the index.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::format {

class Archive {
 public:
  // Loads an archive; false (and an empty archive) when the trailer does not
  // hold two numbers. Whatever the archive held before is dropped.
  bool load(std::string_view bytes);
  // The same, taking over the bytes' storage instead of copying them.
  bool load_owned(std::string&& bytes);
  // Appends a fresh index and trailer to the buffer and returns all of it.
  std::string save();
  void clear();

  bool add(std::string_view name, std::string_view bytes);
  bool add_text(std::string_view name, std::string_view text);
  bool add_number(std::string_view name, double value);
  bool add_boolean(std::string_view name, bool value);

  void replace(std::string_view name, std::string_view bytes);
  void replace_text(std::string_view name, std::string_view text);
  void replace_number(std::string_view name, double value);
  void replace_boolean(std::string_view name, bool value);

  std::string get_bytes(std::string_view name) const;
  double get_number(std::string_view name) const;
  std::string get_text(std::string_view name) const;
  bool get_boolean(std::string_view name) const;

  std::string get_bytes_at(int64_t position) const;
  double get_number_at(int64_t position) const;
  std::string get_text_at(int64_t position) const;
  bool get_boolean_at(int64_t position) const;

  int64_t count() const { return static_cast<int64_t>(entries_.size()); }
  void rename(std::string_view name, std::string_view new_name);
  int remove(std::string_view name);  // the "delete" operation: 1 if removed
  bool exists(std::string_view name) const { return find(name) != nullptr; }
  int64_t length(std::string_view name) const;
  std::string name_at(int64_t position) const;
  bool loaded() const { return loaded_; }

 protected:
  struct Entry {
    std::string name;
    int64_t offset = 0;
    int64_t length = 0;
    std::string note;  // kept in memory only; used by the script store
  };

  Entry* find(std::string_view name);
  const Entry* find(std::string_view name) const;
  const Entry* at(int64_t position) const;
  std::string data_of(const Entry& e) const;

  std::vector<Entry> entries_;

 private:
  std::string buffer_;
  bool loaded_ = false;
};

// Text up to the first zero byte.
std::string_view text_of(std::string_view bytes);

}  // namespace vx::format
