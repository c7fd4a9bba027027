// kernel32: code-page conversion and the lstr* text functions.
#include <algorithm>
#include <optional>

#include "compat/win32/common.h"

namespace vx::compat::win32 {
namespace {

constexpr UINT kAnsiCodePage = 936;
constexpr UINT kUtf8 = 65001;

// 0 (ACP), 1 (OEMCP) and 3 (THREAD_ACP) mean the system code page, 936.
std::optional<UINT> known_code_page(UINT cp) {
  if (cp == 0 || cp == 1 || cp == 3 || cp == kAnsiCodePage) return kAnsiCodePage;
  if (cp == kUtf8) return kUtf8;
  return std::nullopt;
}

constexpr DWORD kMbErrInvalidChars = 0x8;
constexpr DWORD kMbFlags = 0x1 | 0x2 | 0x4 | kMbErrInvalidChars;  // PRECOMPOSED, COMPOSITE, USEGLYPHCHARS
constexpr DWORD kWcErrInvalidChars = 0x80;
constexpr DWORD kWcFlags = 0x10 | 0x20 | 0x40 | 0x200 | 0x400;  // DISCARDNS .. NO_BEST_FIT_CHARS

// Input of `count` units; any negative count means up to and including the
// NUL, as Windows reads it.
template <class Char>
std::optional<std::basic_string<Char>> read_input(const Char* src, int32_t count) {
  if constexpr (sizeof(Char) == 1) {
    if (count < 0) {
      std::optional<std::string> text = read_text(src);
      if (text) text->push_back('\0');
      return text;
    }
    return read_bytes(src, static_cast<size_t>(count));
  } else {
    std::optional<std::u16string> text = read_wide_text(reinterpret_cast<const WCHAR*>(src), count < 0 ? -1 : count);
    if (text && count < 0) text->push_back(u'\0');
    return text;
  }
}

// Both conversion functions answer alike: a capacity of 0 only counts; a
// buffer too small gets the whole characters that fit (the first `fitting`
// units) and the call fails with ERROR_INSUFFICIENT_BUFFER.
template <class Char>
int32_t deliver(const std::basic_string<Char>& out, size_t fitting, Char* dst, int32_t capacity) {
  if (capacity == 0) return static_cast<int32_t>(out.size());
  bool fits = out.size() <= static_cast<size_t>(capacity);
  size_t count = fits ? out.size() : fitting;
  if (count > 0 && !write_bytes(dst, out.data(), count * sizeof(Char))) return fail(error::kInvalidParameter, 0);
  return fits ? static_cast<int32_t>(out.size()) : fail(error::kInsufficientBuffer, 0);
}

// Whether GBK bytes are all characters of code page 936.
bool is_valid_gbk(std::string_view gbk) {
  for (size_t i = 0; i < gbk.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    if (c <= 0x80) continue;  // ASCII, and 0x80 (the euro sign)
    if (c == 0xFF || i + 1 >= gbk.size()) return false;
    if (windows_host()->gbk_to_utf8(gbk.substr(i, 2)) == "?") return false;
    ++i;
  }
  return true;
}

// The next code point of UTF-16 text; a lone surrogate is returned as is.
char32_t next_code_point(std::u16string_view text, size_t& at) {
  char32_t unit = text[at++];
  if (unit >= 0xD800 && unit < 0xDC00 && at < text.size() && text[at] >= 0xDC00 && text[at] < 0xE000)
    return 0x10000 + ((unit - 0xD800) << 10) + (text[at++] - 0xDC00);
  return unit;
}

bool is_surrogate(char32_t cp) { return cp >= 0xD800 && cp < 0xE000; }

std::string utf8_of(char32_t cp) {
  if (cp < 0x10000) return utf16_to_utf8(std::u16string(1, static_cast<char16_t>(cp)));
  cp -= 0x10000;
  return utf16_to_utf8(std::u16string{static_cast<char16_t>(0xD800 + (cp >> 10)), static_cast<char16_t>(0xDC00 + (cp & 0x3FF))});
}

// Well-formed UTF-8: it comes back unchanged from UTF-16.
bool is_valid_utf8(std::string_view utf8) { return utf16_to_utf8(utf8_to_utf16(utf8)) == utf8; }

}  // namespace
}  // namespace vx::compat::win32

using namespace vx::compat::win32;

VXWIN_API int32_t MultiByteToWideChar(UINT code_page, DWORD flags, const char* src, int32_t src_size, WCHAR* dst,
                                      int32_t dst_size) {
  std::optional<UINT> cp = known_code_page(code_page);
  if (!cp) return fail(error::kInvalidParameter, 0);
  if ((flags & ~kMbFlags) || (*cp == kUtf8 && (flags & ~kMbErrInvalidChars))) return fail(error::kInvalidFlags, 0);
  if (!src || src_size == 0 || dst_size < 0 || (dst_size > 0 && !dst)) return fail(error::kInvalidParameter, 0);
  std::optional<std::string> in = read_input(src, src_size);
  if (!in) return fail(error::kInvalidParameter, 0);
  if (flags & kMbErrInvalidChars) {
    bool valid = *cp == kUtf8 ? is_valid_utf8(*in) : is_valid_gbk(*in);
    if (!valid) return fail(error::kNoUnicodeTranslation, 0);
  }
  std::string utf8 = *cp == kUtf8 ? *in : windows_host()->gbk_to_utf8(*in);
  std::u16string out = utf8_to_utf16(utf8);
  return deliver(out, static_cast<size_t>(dst_size), reinterpret_cast<char16_t*>(dst), dst_size);
}

// Character by character, so that a character the code page lacks becomes
// the caller's default character (else "?") and is reported, and a buffer
// too small is filled with whole characters.
VXWIN_API int32_t WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* src, int32_t src_size, char* dst,
                                      int32_t dst_size, const char* default_char, BOOL* used_default) {
  std::optional<UINT> cp = known_code_page(code_page);
  if (!cp) return fail(error::kInvalidParameter, 0);
  if (*cp == kUtf8 ? (flags & ~kWcErrInvalidChars) != 0 : (flags & ~kWcFlags) != 0) return fail(error::kInvalidFlags, 0);
  if (!src || src_size == 0 || dst_size < 0 || (dst_size > 0 && !dst)) return fail(error::kInvalidParameter, 0);
  if (*cp == kUtf8 && (default_char || used_default)) return fail(error::kInvalidParameter, 0);
  std::optional<std::u16string> in = read_input(reinterpret_cast<const char16_t*>(src), src_size);
  if (!in) return fail(error::kInvalidParameter, 0);
  std::string fallback = "?";
  if (default_char) {
    std::optional<std::string> given = read_text(default_char, 2);
    if (!given) given = read_bytes(default_char, 2);
    if (!given) return fail(error::kInvalidParameter, 0);
    fallback = given->substr(0, is_valid_gbk(given->substr(0, 2)) && given->size() == 2 ? 2 : 1);
  }
  std::string out;
  size_t fitting = 0;
  bool used = false;
  for (size_t at = 0; at < in->size();) {
    char32_t c = next_code_point(*in, at);
    std::string piece;
    if (*cp == kUtf8) {
      if (is_surrogate(c) && (flags & kWcErrInvalidChars)) return fail(error::kNoUnicodeTranslation, 0);
      piece = utf8_of(is_surrogate(c) ? 0xFFFD : c);
    } else {
      piece = is_surrogate(c) ? "?" : windows_host()->utf8_to_gbk(utf8_of(c));
      if (is_surrogate(c) || (piece == "?" && c != U'?')) {
        piece = fallback;
        used = true;
      }
    }
    out += piece;
    if (dst_size > 0 && out.size() <= static_cast<size_t>(dst_size)) fitting = out.size();
  }
  if (used_default && !write_value(used_default, BOOL{used})) return fail(error::kInvalidParameter, 0);
  return deliver(out, fitting, dst, dst_size);
}

VXWIN_API int32_t lstrlenA(const char* s) {
  std::optional<size_t> length = text_length(s);
  return length ? static_cast<int32_t>(*length) : 0;
}

VXWIN_API int32_t lstrlenW(const WCHAR* s) {
  std::optional<std::u16string> text = read_wide_text(s, -1);
  return text ? static_cast<int32_t>(text->size()) : 0;
}

// Windows guards these against bad pointers and returns NULL.
VXWIN_API char* lstrcpyA(char* dst, const char* src) {
  std::optional<std::string> text = read_text(src);
  if (!text || !write_bytes(dst, text->c_str(), text->size() + 1)) return nullptr;
  return dst;
}

VXWIN_API char* lstrcpynA(char* dst, const char* src, int32_t max) {
  if (max <= 0) return dst;
  std::optional<std::string> text = read_text(src);
  if (!text) return nullptr;
  std::string cut = text->substr(0, static_cast<size_t>(max - 1));
  if (!write_bytes(dst, cut.c_str(), cut.size() + 1)) return nullptr;
  return dst;
}

VXWIN_API char* lstrcatA(char* dst, const char* src) {
  std::optional<std::string> head = read_text(dst);
  std::optional<std::string> tail = read_text(src);
  if (!head || !tail || !write_bytes(dst + head->size(), tail->c_str(), tail->size() + 1)) return nullptr;
  return dst;
}

namespace {

// The order when either text is NULL: NULL sorts before every text, the
// empty one too, and equals NULL, as on Windows; nullopt when neither is.
std::optional<int32_t> order_of_nulls(const char* a, const char* b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  return std::nullopt;
}

}  // namespace

VXWIN_API int32_t lstrcmpA(const char* a, const char* b) {
  if (std::optional<int32_t> order = order_of_nulls(a, b)) return *order;
  std::string ta = read_text(a).value_or(""), tb = read_text(b).value_or("");
  int r = ta.compare(tb);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

VXWIN_API int32_t lstrcmpiA(const char* a, const char* b) {
  if (std::optional<int32_t> order = order_of_nulls(a, b)) return *order;
  return compare_ignoring_case(read_text(a).value_or(""), read_text(b).value_or(""));
}
