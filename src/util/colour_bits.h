// Packed colours and 32-bit operations as scripts see them. A colour value's
// bytes, lowest first, are red, green, blue and alpha; all results are the
// 32-bit patterns read as signed integers.
#pragma once
#include <cstdint>

namespace vx::util {

inline int32_t from_bits(uint32_t bits) { return static_cast<int32_t>(bits); }
inline uint32_t to_bits(int32_t value) { return static_cast<uint32_t>(value); }

inline int32_t pack_colour(int32_t a, int32_t r, int32_t g, int32_t b) {
  return from_bits((to_bits(a) & 0xFF) << 24 | (to_bits(b) & 0xFF) << 16 | (to_bits(g) & 0xFF) << 8 |
                   (to_bits(r) & 0xFF));
}

struct ColourParts {
  int32_t alpha, red, green, blue;
};

inline ColourParts split_colour(int32_t colour) {
  uint32_t c = to_bits(colour);
  return {static_cast<int32_t>(c >> 24), static_cast<int32_t>(c & 0xFF),
          static_cast<int32_t>((c >> 8) & 0xFF), static_cast<int32_t>((c >> 16) & 0xFF)};
}

// Red, green and blue inverted, alpha kept.
inline int32_t inverse_colour(int32_t colour) { return from_bits(to_bits(colour) ^ 0xFFFFFFu); }

inline int32_t bit_and(int32_t a, int32_t b) { return from_bits(to_bits(a) & to_bits(b)); }
inline int32_t bit_or(int32_t a, int32_t b) { return from_bits(to_bits(a) | to_bits(b)); }

// Shifts take the count modulo 32 (as the processor does); the right shift
// fills with zero bits, also for negative values.
inline int32_t shift_left(int32_t a, int32_t n) { return from_bits(to_bits(a) << (to_bits(n) & 31)); }
inline int32_t shift_right(int32_t a, int32_t n) { return from_bits(to_bits(a) >> (to_bits(n) & 31)); }

}  // namespace vx::util
