/*
 * Keeps a pack as a saved byte store, pending bytes logically behind it, and an entry list that
 * spans both. Adding only appends to pending_ and records an entry at the combined size, so every
 * offset is the entry's final file position. read takes an entry from the store, from pending_ or
 * from both. save appends the pending bytes, a new index and a trailer: in place for a memory
 * store, or by rewriting the whole file and reopening it when a path is set. The typed add and
 * read helpers all pass through add_bytes and read_bytes.
 */
#include "pack/pack_file.h"

#include <algorithm>

#include "format/archive.h"
#include "format/compressed_block.h"
#include "format/container_index.h"
#include "format/number_text.h"
#include "platform/directory.h"
#include "platform/files.h"

namespace vx::pack {
namespace {

// The explicit length of 3 keeps the zero byte in the set of rejected characters, beside the index
// separators "|" and "*".
bool is_valid_name(std::string_view name) { return name.find_first_of(std::string_view("|*\0", 3)) == std::string_view::npos; }

}  // namespace

PackFile PackFile::copy() const {
  PackFile copy;
  // A closed pack copies with no store.
  if (store_) copy.store_ = store_->duplicate();
  copy.pending_ = pending_;
  copy.path_ = path_;
  copy.entries_ = entries_;
  return copy;
}

bool PackFile::create(std::string_view gbk_path) {
  close();
  platform::FileHandle file;
  // An existing file is opened for reading only to show that the path is usable; its contents are
  // not read, and the pack starts empty.
  const bool usable = platform::path_exists(platform::native_path(gbk_path)) ? file.open(gbk_path, platform::FileHandle::Access::read)
                                                         : file.create(gbk_path);
  if (!usable) return false;
  // The new pack lives in memory; path_ makes save write it to the file.
  store_ = std::make_unique<MemoryStore>();
  path_ = std::string(gbk_path);
  return true;
}

bool PackFile::open(std::string_view gbk_path, platform::FileHandle::Access access) {
  close();
  platform::FileHandle file;
  if (!file.open(gbk_path, access)) return false;
  store_ = std::make_unique<FileStore>(std::move(file));
  path_ = std::string(gbk_path);
  return read_index();
}

bool PackFile::open(std::unique_ptr<ByteStore> store) {
  close();
  store_ = std::move(store);
  // A null store leaves the pack closed and returns false.
  return store_ && read_index();
}

bool PackFile::read_index() {
  const int64_t size = store_->size();
  if (size < format::kContainerTrailerSize) return false;
  // Only the final trailer is read, so after several saves the latest index is the one used.
  const std::string trailer = store_->read(size - format::kContainerTrailerSize, format::kContainerTrailerSize);
  const std::optional<format::ContainerSpan> span = format::read_container_trailer(trailer, format::ContainerRules::pack_file);
  if (!span) return false;
  const std::string index = store_->read(span->offset, span->length);
  read_container_index(index, format::ContainerRules::pack_file,
                       [&](const format::ContainerRecord& r) { entries_.push_back({std::string(r.name), r.offset, r.length}); });
  // Returns true once the trailer parses, whatever the index yields.
  return true;
}

void PackFile::rename_entry(std::string_view old_name, std::string_view new_name) {
  for (Entry& e : entries_) {
    // Only the first entry with the old name is renamed; an unknown name changes nothing.
    if (e.name == old_name) {
      e.name = std::string(new_name);
      return;
    }
  }
}

bool PackFile::add_bytes(std::string_view name, std::string_view bytes) {
  if (!store_ || !is_valid_name(name) || contains(name)) return false;
  // The offset is the combined size, so with 100 saved and 20 pending bytes the new entry starts
  // at 120.
  entries_.push_back({std::string(name), size(), static_cast<int64_t>(bytes.size())});
  pending_.append(bytes);
  return true;
}

bool PackFile::add_text(std::string_view name, std::string_view text) { return add_bytes(name, format::text_of(text)); }
bool PackFile::add_number(std::string_view name, double value) { return add_text(name, format::number_to_text(value)); }
bool PackFile::add_bool(std::string_view name, bool value) { return add_text(name, format::boolean_text(value)); }

std::string PackFile::read_bytes(std::string_view name) const { return read(find(name)); }
// Missing names read as empty text, and the number is whatever leads that text.
double PackFile::read_number(std::string_view name) const { return format::leading_number(read_text(name)); }
std::string PackFile::read_text(std::string_view name) const { return std::string(format::text_of(read_bytes(name))); }
// Only the exact text "true" reads as true.
bool PackFile::read_bool(std::string_view name) const { return read_text(name) == "true"; }

std::string PackFile::read_bytes_at(int64_t position) const { return read(at(position)); }
double PackFile::read_number_at(int64_t position) const { return format::leading_number(read_text_at(position)); }
std::string PackFile::read_text_at(int64_t position) const { return std::string(format::text_of(read_bytes_at(position))); }
bool PackFile::read_bool_at(int64_t position) const { return read_text_at(position) == "true"; }

bool PackFile::add_packed_bytes(std::string_view name, std::string_view bytes) { return add_bytes(name, format::compress(bytes)); }
bool PackFile::add_packed_text(std::string_view name, std::string_view text) { return add_packed_bytes(name, format::text_of(text)); }
bool PackFile::add_packed_number(std::string_view name, double value) { return add_packed_text(name, format::number_to_text(value)); }
bool PackFile::add_packed_bool(std::string_view name, bool value) { return add_packed_text(name, format::boolean_text(value)); }

std::string PackFile::read_packed_bytes(std::string_view name) const { return format::decompress(read_bytes(name)); }
std::string PackFile::read_packed_text(std::string_view name) const { return std::string(format::text_of(read_packed_bytes(name))); }
double PackFile::read_packed_number(std::string_view name) const { return format::leading_number(read_packed_text(name)); }
bool PackFile::read_packed_bool(std::string_view name) const { return read_packed_text(name) == "true"; }

int64_t PackFile::entry_length(std::string_view name) const {
  const Entry* e = find(name);
  return e ? e->length : 0;
}

std::string PackFile::entry_name(int64_t position) const {
  const Entry* e = at(position);
  return e ? e->name : std::string();
}

bool PackFile::save() {
  // A closed pack has nothing to write and counts as saved.
  if (!store_) return true;
  // The index is placed at size(), right after the pending bytes, so the offsets it lists match
  // the bytes written.
  std::string tail = pending_ + format::container_index_and_trailer(entries_, size());

  if (path_.empty()) {  // a pack in memory
    // If the append fails, pending_ is kept, so the entries still wait for the next save.
    if (!store_->append(tail)) return false;
    pending_.clear();
    return true;
  }
  // The whole saved pack is read back and joined with the tail, so each save handles the full pack
  // size.
  std::string pack = store_->read(0, store_->size()) + tail;
  // When the replacement fails, store_ and pending_ are untouched and the unsaved entries remain
  // readable.
  if (!platform::replace_native_file(platform::native_path(path_), pack)) return false;
  platform::FileHandle saved;
  // If the new file cannot be reopened, the written bytes are kept in memory so that reads still
  // work and the next save rewrites from them.
  if (saved.open(path_, platform::FileHandle::Access::read)) store_ = std::make_unique<FileStore>(std::move(saved));
  else store_ = std::make_unique<MemoryStore>(std::move(pack));
  pending_.clear();
  return true;
}

void PackFile::close() {
  store_.reset();
  pending_.clear();
  path_.clear();
  entries_.clear();
}

const PackFile::Entry* PackFile::find(std::string_view name) const {
  // A linear scan that returns the first entry with the name.
  for (const Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const PackFile::Entry* PackFile::at(int64_t position) const {
  // Positions start at 1: position 1 is entries_[0].
  if (position < 1 || position > entry_count()) return nullptr;
  return &entries_[static_cast<size_t>(position - 1)];
}

std::string PackFile::read(const Entry* entry) const {
  // Negative offsets and empty entries read as nothing.
  if (!entry || !store_ || entry->offset < 0 || entry->length <= 0) return {};
  const int64_t saved = store_->size();
  std::string bytes;
  // The part below the saved size comes from the store, clipped to it.
  if (entry->offset < saved) bytes = store_->read(entry->offset, std::min(entry->length, saved - entry->offset));
  const int64_t at = entry->offset + static_cast<int64_t>(bytes.size());  // where the pending part starts
  const int64_t wanted = entry->length - static_cast<int64_t>(bytes.size());
  // The rest comes from pending_, which begins at the saved size; with 100 saved bytes, an entry
  // at 95 of length 10 takes 5 bytes from the store and then 5 from pending_ at 0.
  if (at >= saved && wanted > 0 && at - saved < static_cast<int64_t>(pending_.size()))
    bytes.append(std::string_view(pending_).substr(static_cast<size_t>(at - saved), static_cast<size_t>(wanted)));
  return bytes;
}

int64_t PackFile::size() const {
  // Zero when no pack is open.
  return store_ ? store_->size() + static_cast<int64_t>(pending_.size()) : 0;
}

}  // namespace vx::pack
