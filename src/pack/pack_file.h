// Pack files: named entries in a file with the archive container's layout
// (entries' data, then "name|offset|length" records joined by "*", then a
// 30-byte trailer). Entries are appended as they are added; every Save
// appends a fresh index and trailer, and readers use the last trailer.
//
// The file on disk only ever holds a saved pack: entries added since the
// last Save wait in memory behind the saved bytes, and Save writes the whole
// new pack beside the file and renames it over it. A game that dies between
// a write and Save (exit, kill, full disk) leaves the last saved pack whole.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "pack/byte_store.h"
#include "platform/file_handle.h"

namespace vx {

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
  PackFile Copy() const;

  // Starts an empty pack for the file. A file that does not exist is created
  // empty; an existing one is replaced by the first Save. False when the path
  // cannot hold a file. A file held before is closed first.
  bool Create(std::string_view gbk_path);
  // Opens an existing pack file and reads its index. A file held before is
  // closed first. False when the file cannot be opened with `access`, is
  // shorter than 30 bytes or its trailer holds fewer than two numbers; a file
  // that opened stays open (and writable with read_write) even then.
  bool Open(std::string_view gbk_path, FileHandle::Access access = FileHandle::Access::read_write);
  // The same over bytes that are already at hand.
  bool Open(std::unique_ptr<ByteStore> store);

  void RenameEntry(std::string_view old_name, std::string_view new_name);

  // False (nothing written) for a name already listed, a name holding "|",
  // "*" or a zero byte (it would break the index), or no open file.
  bool AddBytes(std::string_view name, std::string_view bytes);
  bool AddText(std::string_view name, std::string_view text);
  bool AddNumber(std::string_view name, double value);
  bool AddBool(std::string_view name, bool value);

  std::string ReadBytes(std::string_view name) const;
  double ReadNumber(std::string_view name) const;
  std::string ReadText(std::string_view name) const;
  bool ReadBool(std::string_view name) const;

  std::string ReadBytesAt(int64_t position) const;
  double ReadNumberAt(int64_t position) const;
  std::string ReadTextAt(int64_t position) const;
  bool ReadBoolAt(int64_t position) const;

  // The bytes are stored as a compressed block.
  bool AddPackedBytes(std::string_view name, std::string_view bytes);
  bool AddPackedText(std::string_view name, std::string_view text);
  bool AddPackedNumber(std::string_view name, double value);
  bool AddPackedBool(std::string_view name, bool value);

  // Empty bytes when not found or not a valid compressed block.
  std::string ReadPackedBytes(std::string_view name) const;
  std::string ReadPackedText(std::string_view name) const;
  double ReadPackedNumber(std::string_view name) const;
  bool ReadPackedBool(std::string_view name) const;

  bool Contains(std::string_view name) const { return find(name) != nullptr; }
  int64_t EntryLength(std::string_view name) const;
  std::string EntryName(int64_t position) const;
  int64_t EntryCount() const { return static_cast<int64_t>(entries_.size()); }

  // Appends the index of the entry list and a trailer that locates it. A
  // file is replaced as a whole; when that fails it keeps its last saved
  // pack and the entries added since stay waiting for the next Save.
  void Save();
  // Closes the file and empties the entry list; entries added since the last
  // Save are dropped.
  void Close();

  bool is_open() const { return store_ != nullptr; }
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  const Entry* find(std::string_view name) const;
  const Entry* at(int64_t position) const;
  std::string read(const Entry* entry) const;
  bool read_index();
  // Length of the pack with what waits for Save.
  int64_t size() const;

  std::unique_ptr<ByteStore> store_;  // the saved pack
  std::string pending_;               // bytes added since, logically behind store_
  std::string path_;                  // GBK path of the file Save replaces; empty for stores in memory
  std::vector<Entry> entries_;
};

}  // namespace vx
