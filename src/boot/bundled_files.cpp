/*
 * Reads and writes the block of extra files at the very end of a packaged game.
 * make_bundled_files_block writes the data, then the index, then the fixed trailer.
 * find_bundled_files walks back from the end: it checks the magic, reads the trailer, places the
 * index and data just before it, and parses the entries. Any entry that overruns the index or
 * data, or any leftover index bytes, rejects the whole block. Offsets are turned from
 * data-relative into file-relative.
 */
#include "boot/bundled_files.h"

#include "codec/little_endian.h"

namespace vx::boot {
namespace {

constexpr std::string_view kMagic = "VXFILES1";
// 8 + 8 + 4 + 8 = 28 bytes: the data size, the index size, the count and the magic.
constexpr size_t kTrailerSize = 8 + 8 + 4 + kMagic.size();

}  // namespace

std::vector<platform::BundledFile> find_bundled_files(std::string_view file) {
  if (file.size() < kTrailerSize || file.substr(file.size() - kMagic.size()) != kMagic) return {};
  const size_t trailer = file.size() - kTrailerSize;
  const uint64_t data_size = codec::read_le64(file, trailer);
  const uint64_t index_size = codec::read_le64(file, trailer + 8);
  const uint64_t count = codec::read_le32(file, trailer + 16);
  // The order matters: index_size is checked against trailer first, so trailer - index_size cannot
  // wrap before data_size is compared with it.
  if (index_size > trailer || data_size > trailer - index_size) return {};
  const size_t index_start = trailer - static_cast<size_t>(index_size);
  const size_t data_start = index_start - static_cast<size_t>(data_size);
  std::string_view index = file.substr(index_start, static_cast<size_t>(index_size));

  std::vector<platform::BundledFile> entries;
  size_t at = 0;
  for (uint64_t i = 0; i < count; ++i) {
    // Written as a remainder, index.size() - at, which cannot overflow because at never passes
    // index.size().
    if (index.size() - at < 4) return {};
    const uint64_t name_length = codec::read_le32(index, at);
    at += 4;
    if (index.size() - at < name_length + 16) return {};
    platform::BundledFile entry;
    entry.name = std::string(index.substr(at, static_cast<size_t>(name_length)));
    at += static_cast<size_t>(name_length);
    const uint64_t offset = codec::read_le64(index, at);
    entry.size = codec::read_le64(index, at + 8);
    at += 16;
    // The subtraction is safe only after offset <= data_size; together the two checks keep offset
    // + size inside the data.
    if (offset > data_size || entry.size > data_size - offset) return {};
    entry.offset = data_start + offset;
    entries.push_back(std::move(entry));
  }
  // Index bytes left after count entries mean a wrong count, so nothing is returned.
  if (at != index.size()) return {};
  return entries;
}

std::string make_bundled_files_block(const std::vector<std::pair<std::string, std::string>>& files) {
  std::string data, index;
  for (const auto& [name, bytes] : files) {
    codec::append_le(index, name.size(), 4);
    index += name;
    // The offset is data.size() before this file's bytes are added: files of 3 and 5 bytes get
    // offsets 0 and 3.
    codec::append_le(index, data.size(), 8);
    codec::append_le(index, bytes.size(), 8);
    data += bytes;
  }
  std::string block = data + index;
  codec::append_le(block, data.size(), 8);
  codec::append_le(block, index.size(), 8);
  codec::append_le(block, files.size(), 4);
  block += kMagic;
  return block;
}

}  // namespace vx::boot
