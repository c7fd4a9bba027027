/*
 * Keeps an archive as one buffer of entry data and a list of entries, each a name, offset and
 * length into it. Loading reads the trailer and index, then cuts the buffer where the last listed
 * entry ends; saving appends a fresh index and trailer. Replacing and removing edit the buffer in
 * place and shift entries stored behind the change; name lookups take the first match.
 */
#include "format/archive.h"

#include <algorithm>
#include <cstdint>

#include "format/container_index.h"
#include "format/number_text.h"

namespace vx::format {
namespace {

// Offsets and lengths come from outside data and may lie anywhere in the
// 64-bit range: sums saturate instead of overflowing.
int64_t saturating_add(int64_t a, int64_t b) {
  int64_t sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  // Overflow needs a and b of the same sign, so b's sign picks the bound: INT64_MAX + 1 gives
  // INT64_MAX.
  return b > 0 ? INT64_MAX : INT64_MIN;
}

// The part of [offset, offset + length) that lies inside a buffer of `size`.
std::string_view clip(std::string_view buffer, int64_t offset, int64_t length) {
  // Empty on a negative offset, a non-positive length or an offset at or past the end; e.g. offset
  // 8, length 10 in a 12-byte buffer gives the 4 bytes from 8.
  if (offset < 0 || length <= 0 || offset >= static_cast<int64_t>(buffer.size())) return {};
  int64_t rest = static_cast<int64_t>(buffer.size()) - offset;
  return buffer.substr(static_cast<size_t>(offset), static_cast<size_t>(std::min(length, rest)));
}

}  // namespace

std::string_view text_of(std::string_view bytes) {
  size_t zero = bytes.find('\0');
  return zero == std::string_view::npos ? bytes : bytes.substr(0, zero);
}

bool Archive::load(std::string_view bytes) { return load_owned(std::string(bytes)); }

bool Archive::load_owned(std::string&& bytes) {
  clear();
  std::string_view all(bytes);
  // Fewer bytes than a trailer: all of them are read as the trailer.
  std::string_view trailer = all.size() > kContainerTrailerSize ? all.substr(all.size() - kContainerTrailerSize) : all;
  std::optional<ContainerSpan> index = read_container_trailer(trailer, ContainerRules::archive);
  if (!index) return false;

  read_container_index(clip(all, index->offset, index->length), ContainerRules::archive,
                       [&](const ContainerRecord& r) { entries_.push_back({std::string(r.name), r.offset, r.length, {}}); });
  if (!entries_.empty()) {
    // The end of the list's last record sets where the data stops; an end past the buffer keeps
    // the whole buffer, and a negative one empties it.
    int64_t end = saturating_add(entries_.back().offset, entries_.back().length);
    buffer_ = std::move(bytes);
    buffer_.resize(static_cast<size_t>(std::clamp<int64_t>(end, 0, static_cast<int64_t>(buffer_.size()))));
  }
  loaded_ = true;
  return true;
}

std::string Archive::save() {
  // The index offset is the current buffer size, so the index lands right after the entry data and
  // the trailer after it.
  buffer_ += container_index_and_trailer(entries_, static_cast<int64_t>(buffer_.size()));
  return buffer_;
}

void Archive::clear() {
  entries_.clear();
  buffer_.clear();
  loaded_ = false;
}

bool Archive::add(std::string_view name, std::string_view bytes) {
  // Add refuses a duplicate and leaves the archive unchanged; a loaded index may still hold
  // duplicate names.
  if (find(name)) return false;
  // The new entry starts at the buffer's current end; e.g. with 100 bytes held, adding 5 gives
  // offset 100, length 5.
  entries_.push_back({std::string(name), static_cast<int64_t>(buffer_.size()), static_cast<int64_t>(bytes.size()), {}});
  buffer_.append(bytes);
  return true;
}

bool Archive::add_text(std::string_view name, std::string_view text) { return add(name, text_of(text)); }
bool Archive::add_number(std::string_view name, double value) { return add_text(name, number_to_text(value)); }
bool Archive::add_boolean(std::string_view name, bool value) { return add_text(name, boolean_text(value)); }

// Only the first entry of the name is replaced. Entries stored behind the
// replaced bytes move by the change in length, whatever their list position.
void Archive::replace(std::string_view name, std::string_view bytes) {
  Entry* e = find(name);
  if (!e) return;
  // Only the part of the entry inside the buffer is replaced, so old_end and delta come from the
  // clipped length.
  std::string_view old = clip(buffer_, e->offset, e->length);
  const int64_t old_end = e->offset + static_cast<int64_t>(old.size());
  const int64_t delta = static_cast<int64_t>(bytes.size()) - static_cast<int64_t>(old.size());
  if (e->offset >= 0 && e->offset <= static_cast<int64_t>(buffer_.size()))
    buffer_.replace(static_cast<size_t>(e->offset), old.size(), bytes);
  e->length = static_cast<int64_t>(bytes.size());
  if (delta == 0) return;
  // E.g. replacing 4 bytes at 10 with 6 gives delta 2: an entry at 14 or later moves by 2, one at
  // 5 stays.
  for (Entry& other : entries_)
    if (&other != e && other.offset >= old_end) other.offset = saturating_add(other.offset, delta);
}

void Archive::replace_text(std::string_view name, std::string_view text) { replace(name, text_of(text)); }
void Archive::replace_number(std::string_view name, double value) { replace_text(name, number_to_text(value)); }
void Archive::replace_boolean(std::string_view name, bool value) { replace_text(name, boolean_text(value)); }

std::string Archive::get_bytes(std::string_view name) const {
  const Entry* e = find(name);
  return e ? data_of(*e) : std::string();
}
double Archive::get_number(std::string_view name) const { return leading_number(get_text(name)); }
std::string Archive::get_text(std::string_view name) const { return std::string(text_of(get_bytes(name))); }
// Only the exact text true counts; any other text, or a missing entry, gives false.
bool Archive::get_boolean(std::string_view name) const { return get_text(name) == "true"; }

std::string Archive::get_bytes_at(int64_t position) const {
  const Entry* e = at(position);
  return e ? data_of(*e) : std::string();
}
double Archive::get_number_at(int64_t position) const { return leading_number(get_text_at(position)); }
std::string Archive::get_text_at(int64_t position) const { return std::string(text_of(get_bytes_at(position))); }
bool Archive::get_boolean_at(int64_t position) const { return get_text_at(position) == "true"; }

void Archive::rename(std::string_view name, std::string_view new_name) {
  if (Entry* e = find(name)) e->name = std::string(new_name);
}

int Archive::remove(std::string_view name) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
  if (it == entries_.end()) return 0;
  // As in replace, only the clipped bytes are erased and entries behind them move back by that
  // count; e.g. removing 3 bytes at 20 moves an entry at 23 to 20.
  std::string_view old = clip(buffer_, it->offset, it->length);
  const int64_t old_end = it->offset + static_cast<int64_t>(old.size());
  if (!old.empty()) buffer_.erase(static_cast<size_t>(it->offset), old.size());
  const int64_t removed = static_cast<int64_t>(old.size());
  entries_.erase(it);
  for (Entry& other : entries_)
    if (other.offset >= old_end) other.offset -= removed;
  return 1;
}

int64_t Archive::length(std::string_view name) const {
  const Entry* e = find(name);
  return e ? e->length : 0;
}

std::string Archive::name_at(int64_t position) const {
  const Entry* e = at(position);
  return e ? e->name : std::string();
}

Archive::Entry* Archive::find(std::string_view name) {
  for (Entry& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

const Archive::Entry* Archive::find(std::string_view name) const {
  return const_cast<Archive*>(this)->find(name);
}

const Archive::Entry* Archive::at(int64_t position) const {
  // Positions are 1-based in list order: 0 and anything past count() give null.
  if (position < 1 || position > count()) return nullptr;
  return &entries_[static_cast<size_t>(position - 1)];
}

std::string Archive::data_of(const Entry& e) const { return std::string(clip(buffer_, e.offset, e.length)); }

}  // namespace vx::format
