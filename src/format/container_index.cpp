/*
 * Splits container text into pieces under either rule set, reads the index location from a trailer
 * and writes a trailer.
 */
#include "format/container_index.h"

#include <string>

#include "format/archive.h"
#include "format/number_text.h"
#include "format/text_pieces.h"

namespace vx::format {
namespace container_detail {

std::vector<std::string_view> split_bytes(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  // Every separator ends a piece, so "a||b|" gives a, an empty piece, b and an empty piece.
  for (;;) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

std::string_view index_text(std::string_view index, ContainerRules rules) {
  // Only pack files stop the index at its first zero byte; archives read it to the end.
  return rules == ContainerRules::pack_file ? text_of(index) : index;
}

}  // namespace container_detail

namespace {

std::vector<std::string_view> split(std::string_view text, char separator, ContainerRules rules) {
  if (rules == ContainerRules::archive) return container_detail::split_bytes(text, separator);
  return split_text(text, std::string_view(&separator, 1));
}

int64_t number(std::string_view piece, ContainerRules rules) {
  // Archive numbers are read as leading 64-bit integers, pack numbers as 32-bit values.
  return rules == ContainerRules::archive ? leading_integer(piece) : piece_to_int32(piece);
}

}  // namespace

std::optional<ContainerSpan> read_container_trailer(std::string_view trailer, ContainerRules rules) {
  std::vector<std::string_view> pieces = split(text_of(trailer), '|', rules);
  // The byte split keeps the empty piece behind the closing "|"; the pack
  // split never makes it (an empty piece it returns last is a real one).
  if (rules == ContainerRules::archive && !pieces.empty() && pieces.back().empty()) pieces.pop_back();
  if (pieces.size() < 2) return std::nullopt;
  return ContainerSpan{number(pieces[0], rules), number(pieces[1], rules)};
}

std::string container_trailer(int64_t index_offset, int64_t index_length) {
  std::string trailer = std::to_string(index_offset) + '|' + std::to_string(index_length) + '|';
  // Padded with zero bytes to 30; text longer than that is cut to 30.
  trailer.resize(kContainerTrailerSize, '\0');
  return trailer;
}

}  // namespace vx::format
