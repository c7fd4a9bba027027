// Pack files: named entries in a file with the archive container's layout
// (entries' data, then "name|offset|length" records joined by "*", then a
// 30-byte trailer). Entries are appended as they are added; every save
// appends a fresh index and trailer, and readers use the last trailer.
//
// The file on disk only ever holds a saved pack: entries added since the
// last save wait in memory behind the saved bytes, and save writes the whole
// new pack beside the file and renames it over it. A game that dies between
// a write and save (exit, kill, full disk) leaves the last saved pack whole.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pack/byte_store.h"
#include "platform/file_handle.h"

namespace vx::pack {

class PackFile {
 public:
  struct Entry {
    std::string name;
    int64_t offset = 0;
    int64_t length = 0;
  };

  PackFile() = default;
  PackFile(PackFile&&) = default;
  PackFile& operator=(PackFile&&) = default;

  // Duplicates the file handle and the entry list.
  PackFile copy() const;

  // Starts an empty pack for the file. A file that does not exist is created
  // empty; an existing one is replaced by the first save. False when the path
  // cannot hold a file. A file held before is closed first.
  bool create(std::string_view gbk_path);
  // Opens an existing pack file and reads its index. A file held before is
  // closed first. False when the file cannot be opened with `access`, is
  // shorter than 30 bytes or its trailer holds fewer than two numbers; a file
  // that opened stays open (and writable with read_write) even then.
  bool open(std::string_view gbk_path, platform::FileHandle::Access access = platform::FileHandle::Access::read_write);
  // The same over bytes that are already at hand.
  bool open(std::unique_ptr<ByteStore> store);

  void rename_entry(std::string_view old_name, std::string_view new_name);

  // False (nothing written) for a name already listed, a name holding "|",
  // "*" or a zero byte (it would break the index), or no open file.
  bool add_bytes(std::string_view name, std::string_view bytes);
  bool add_text(std::string_view name, std::string_view text);
  bool add_number(std::string_view name, double value);
  bool add_bool(std::string_view name, bool value);

  std::string read_bytes(std::string_view name) const;
  double read_number(std::string_view name) const;
  std::string read_text(std::string_view name) const;
  bool read_bool(std::string_view name) const;

  std::string read_bytes_at(int64_t position) const;
  double read_number_at(int64_t position) const;
  std::string read_text_at(int64_t position) const;
  bool read_bool_at(int64_t position) const;

  // The bytes are stored as a compressed block.
  bool add_packed_bytes(std::string_view name, std::string_view bytes);
  bool add_packed_text(std::string_view name, std::string_view text);
  bool add_packed_number(std::string_view name, double value);
  bool add_packed_bool(std::string_view name, bool value);

  // Empty bytes when not found or not a valid compressed block.
  std::string read_packed_bytes(std::string_view name) const;
  std::string read_packed_text(std::string_view name) const;
  double read_packed_number(std::string_view name) const;
  bool read_packed_bool(std::string_view name) const;

  bool contains(std::string_view name) const { return find(name) != nullptr; }
  int64_t entry_length(std::string_view name) const;
  std::string entry_name(int64_t position) const;
  int64_t entry_count() const { return static_cast<int64_t>(entries_.size()); }

  // Appends the index of the entry list and a trailer that locates it. A
  // file is replaced as a whole; when that fails it keeps its last saved
  // pack and the entries added since stay waiting for the next save.
  bool save();  // false when the file could not be written
  const std::string& path() const { return path_; }
  // Closes the file and empties the entry list; entries added since the last
  // save are dropped.
  void close();

  bool is_open() const { return store_ != nullptr; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const Entry* find(std::string_view name) const;
  const Entry* at(int64_t position) const;
  std::string read(const Entry* entry) const;
  bool read_index();
  // Length of the pack with what waits for save.
  int64_t size() const;

  std::unique_ptr<ByteStore> store_;  // the saved pack
  std::string pending_;               // bytes added since, logically behind store_
  std::string path_;                  // GBK path of the file save replaces; empty for stores in memory
  std::vector<Entry> entries_;
};

}  // namespace vx::pack
