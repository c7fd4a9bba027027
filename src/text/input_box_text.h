// Byte-position text helpers of the input box. Positions and lengths count
// bytes of the GBK text; the helpers define what happens at the edges, so the
// editing operations can pass positions that lie outside the text.
#pragma once
#include <algorithm>
#include <cstdint>
#include <string_view>

namespace vx::text::input_text {

inline int64_t length(std::string_view t) { return static_cast<int64_t>(t.size()); }

// The first n bytes; empty when n <= 0, all of t when n >= its length.
inline std::string_view left(std::string_view t, int64_t n) {
  return t.substr(0, static_cast<size_t>(std::clamp<int64_t>(n, 0, length(t))));
}

// The last n bytes; empty when n <= 0, all of t when n >= its length.
inline std::string_view right(std::string_view t, int64_t n) {
  return t.substr(t.size() - static_cast<size_t>(std::clamp<int64_t>(n, 0, length(t))));
}

// n bytes from the 1-based position s, cut at the end; empty when s < 1,
// s > length or n <= 0.
inline std::string_view mid(std::string_view t, int64_t s, int64_t n) {
  if (s < 1 || s > length(t) || n <= 0) return {};
  return t.substr(static_cast<size_t>(s - 1), static_cast<size_t>(std::min(n, length(t) - s + 1)));
}

// The byte at 1-based position i as a signed value (0x80..0xFF are
// negative: a byte of a double-byte character); 0 outside the text.
inline int byte_at(std::string_view t, int64_t i) {
  if (i < 1 || i > length(t)) return 0;
  return static_cast<signed char>(t[static_cast<size_t>(i - 1)]);
}

// The step from one character boundary to the next: 2 over a double-byte
// character (negative byte after s), else 1.
inline int64_t step_at(std::string_view t, int64_t s) { return byte_at(t, s + 1) < 0 ? 2 : 1; }

// Truncation toward zero into the 32-bit range; NaN reads as 0, values past
// the range saturate.
inline int32_t trunc_i32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// Narrows a 64-bit position to 32 bits, saturating.
inline int32_t narrow_i32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace vx::text::input_text
