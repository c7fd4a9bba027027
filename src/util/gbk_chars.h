// Character steps and case-insensitive comparison on GBK texts. A byte of
// 0x80 or above starts a double-byte character whose second byte may look
// like an ASCII letter; only single-byte characters fold their case.
#pragma once
#include <cstddef>
#include <string_view>

namespace vx::util::gbk_chars {

inline bool is_lead_byte(char c) { return static_cast<unsigned char>(c) >= 0x80; }

// Bytes taken by the character at `i`: 2 for a lead byte with a byte after it.
inline size_t char_length(std::string_view s, size_t i) {
  return is_lead_byte(s[i]) && i + 1 < s.size() ? 2 : 1;
}

inline char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Equal texts, ASCII letters compared without regard to case.
inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    size_t n = char_length(a, i);
    if (n == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
    } else if (ascii_upper(a[i]) != ascii_upper(b[i])) {
      return false;
    }
    i += n;
  }
  return true;
}

}  // namespace vx::util::gbk_chars
