// Splitting and number rules of the pack formats' text areas (animation-pack
// index, pack-file trailer and index).
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::format {

// Splits GBK text on `separator`: empty pieces in the middle count, a
// trailing separator adds no empty last piece, empty text has no pieces. The
// search steps over both bytes of a double-byte character, so a separator
// byte that is the second half of a character does not split.
std::vector<std::string_view> split_text(std::string_view text, std::string_view separator);

// A piece as a 32-bit signed integer: full-width characters mapped to
// half-width, leading blanks skipped, optional sign, decimal digits up to the
// first other character; no digits give 0. Values beyond 32 bits saturate.
int32_t piece_to_int32(std::string_view piece);

}  // namespace vx::format
