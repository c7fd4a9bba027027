// The W (UTF-16) forms of the functions we provide in their A (GBK) form
// share these conversions: a script's UTF-16 text in as GBK, and GBK text
// out into a buffer of UTF-16 units as Windows fills one.
#pragma once
#include <algorithm>

#include "compat/win32/common.h"

namespace vx::compat::win32 {

// A NUL-terminated UTF-16 text as GBK (characters GBK lacks become "?");
// nullopt for NULL or unreadable memory.
inline std::optional<std::string> wide_to_gbk(const WCHAR* p) {
  std::optional<std::u16string> text = read_wide_text(p, -1);
  if (!text) return std::nullopt;
  return windows_host()->utf8_to_gbk(utf16_to_utf8(*text));
}

inline std::u16string gbk_to_wide(std::string_view gbk) { return utf8_to_utf16(windows_host()->gbk_to_utf8(gbk)); }

// Copies as much of `text` as fits in `size` units with a NUL; the number of
// units copied, without the NUL. False when the buffer cannot be written.
inline bool write_wide_cut(WCHAR* buffer, size_t size, std::u16string_view text, size_t& copied) {
  copied = std::min(text.size(), size - 1);
  std::u16string out(text.substr(0, copied));
  out.push_back(u'\0');
  return write_bytes(buffer, out.data(), out.size() * sizeof(WCHAR));
}

}  // namespace vx::compat::win32
