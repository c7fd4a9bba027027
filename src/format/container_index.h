// Reading the index of the container layout shared by archives and pack
// files: the entries' data, then "name|offset|length" records joined by "*",
// then a 30-byte trailer ("offset|length|" padded with zero bytes) that
// locates the index.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "format/number_text.h"
#include "format/text_pieces.h"

namespace vx::format {

inline constexpr int64_t kContainerTrailerSize = 30;

// The two readers of the layout differ in how they take its text apart.
// Files written by either read the same in both (names without "|", "*" or
// zero bytes, sizes below 2 GiB); the rules only part on malformed or huge
// input, and both are kept because stored files and scripts rely on each.
enum class ContainerRules {
  // Archives in memory (game bundle, library pieces, map data): numbers are
  // 64-bit, text is split byte by byte and every record piece counts (an
  // empty last field still makes a record), the index is read to its end.
  archive,
  // Pack files on disk, read with the text rules of the pack formats (those
  // of animation packs): numbers are 32-bit and saturate, so a pack is
  // limited to 2 GiB; splitting steps over double-byte GBK characters and a
  // trailing separator adds no piece; the index ends at its first zero byte.
  pack_file,
};

struct ContainerSpan {
  int64_t offset = 0;
  int64_t length = 0;
};

struct ContainerRecord {
  std::string_view name;
  int64_t offset = 0;
  int64_t length = 0;
};

// The index location held by the trailer bytes (text up to the first zero
// byte); none when it does not hold two "|"-separated pieces.
std::optional<ContainerSpan> read_container_trailer(std::string_view trailer, ContainerRules rules);

namespace container_detail {
// Archive splitting: every separator byte splits, empty pieces count (also a
// last one).
std::vector<std::string_view> split_bytes(std::string_view text, char separator);
std::string_view index_text(std::string_view index, ContainerRules rules);

// The record loop, instantiated once per set of rules so that the rules are
// chosen once per index rather than for every field.
template <typename Split, typename Number, typename AddRecord>
void read_records(std::string_view index, Split split, Number number, AddRecord& add) {
  if (index.empty()) return;
  for (std::string_view record : split(index, '*')) {
    std::vector<std::string_view> fields = split(record, '|');
    if (fields.size() < 3) continue;
    add(ContainerRecord{fields[0], number(fields[1]), number(fields[2])});
  }
}
}  // namespace container_detail

// Hands the index's records in order to `add` (called with a
// ContainerRecord whose name points into `index`), straight into the
// caller's list: map data loads an archive per sprite, so no list in between.
// Records with fewer than three fields are not records a container writes
// and are skipped.
template <typename AddRecord>
void read_container_index(std::string_view index, ContainerRules rules, AddRecord&& add) {
  index = container_detail::index_text(index, rules);
  if (rules == ContainerRules::archive) {
    container_detail::read_records(
        index, [](std::string_view text, char separator) { return container_detail::split_bytes(text, separator); },
        [](std::string_view piece) { return leading_integer(piece); }, add);
  } else {
    container_detail::read_records(
        index, [](std::string_view text, char separator) { return split_text(text, std::string_view(&separator, 1)); },
        [](std::string_view piece) { return piece_to_int32(piece); }, add);
  }
}

// The trailer that locates an index of `index_length` bytes at `index_offset`.
std::string container_trailer(int64_t index_offset, int64_t index_length);

// What follows a container's data when it is saved: the index of `entries`
// (each with a name, offset and length, in order) and its trailer, for an
// index that starts at `index_offset`.
template <typename Entries>
std::string container_index_and_trailer(const Entries& entries, int64_t index_offset) {
  std::string index;
  for (const auto& e : entries) {
    if (!index.empty()) index += '*';  // a record is never empty: it holds two "|"
    index += e.name + '|' + std::to_string(e.offset) + '|' + std::to_string(e.length);
  }
  return index + container_trailer(index_offset, static_cast<int64_t>(index.size()));
}

}  // namespace vx::format
