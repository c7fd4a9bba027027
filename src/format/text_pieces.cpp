/*
 * Splits text areas into pieces and reads a piece as a clamped 32-bit integer.
 */
#include "format/text_pieces.h"

#include <algorithm>
#include <limits>

#include "format/number_text.h"

namespace vx::format {

std::vector<std::string_view> split_text(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  if (separator.empty()) {
    // An empty separator gives the whole text as its only piece.
    if (!text.empty()) pieces.push_back(text);
    return pieces;
  }
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    if (text.substr(i, separator.size()) == separator) {
      // For "a,,b," split on "," the pieces are "a", "" and "b"; the trailing comma leaves start
      // at the end, so nothing more is added.
      pieces.push_back(text.substr(start, i - start));
      i += separator.size();
      start = i;
    } else {
      // A lead byte of GBK (0x81..0xFE) takes its trail byte with it.
      const unsigned char c = static_cast<unsigned char>(text[i]);
      i += (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    }
  }
  if (start < text.size()) pieces.push_back(text.substr(start));
  return pieces;
}

int32_t piece_to_int32(std::string_view piece) {
  constexpr int64_t lo = std::numeric_limits<int32_t>::min();
  constexpr int64_t hi = std::numeric_limits<int32_t>::max();
  // The 64-bit reading is clamped, so "99999999999" gives 2147483647.
  return static_cast<int32_t>(std::clamp(leading_integer(piece), lo, hi));
}

}  // namespace vx::format
