// kernel32: code-page conversion and the lstr* text functions.
#include <algorithm>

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

// Input of `count` units (-1: up to and including the NUL).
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

// Writes the converted units when they fit (or only counts them for a
// capacity of 0), as both conversion functions answer.
template <class Char>
int32_t deliver(const std::basic_string<Char>& out, Char* dst, int32_t capacity) {
  if (capacity == 0) return static_cast<int32_t>(out.size());
  if (out.size() > static_cast<size_t>(capacity)) return fail(error::kInsufficientBuffer, 0);
  if (!write_bytes(dst, out.data(), out.size() * sizeof(Char))) return fail(error::kInvalidParameter, 0);
  return static_cast<int32_t>(out.size());
}

}  // namespace
}  // namespace vx::compat::win32

using namespace vx::compat::win32;

VXWIN_API int32_t MultiByteToWideChar(UINT code_page, DWORD flags, const char* src, int32_t src_size, WCHAR* dst,
                                      int32_t dst_size) {
  std::optional<UINT> cp = known_code_page(code_page);
  if (!cp) return fail(error::kInvalidParameter, 0);
  if (!src || src_size == 0 || src_size < -1 || dst_size < 0 || (dst_size > 0 && !dst))
    return fail(error::kInvalidParameter, 0);
  std::optional<std::string> in = read_input(src, src_size);
  if (!in) return fail(error::kInvalidParameter, 0);
  std::string utf8 = *cp == kUtf8 ? *in : host()->gbk_to_utf8(*in);
  std::u16string out = utf8_to_utf16(utf8);
  return deliver(out, reinterpret_cast<char16_t*>(dst), dst_size);
}

VXWIN_API int32_t WideCharToMultiByte(UINT code_page, DWORD flags, const WCHAR* src, int32_t src_size, char* dst,
                                      int32_t dst_size, const char* default_char, BOOL* used_default) {
  std::optional<UINT> cp = known_code_page(code_page);
  if (!cp) return fail(error::kInvalidParameter, 0);
  if (!src || src_size == 0 || src_size < -1 || dst_size < 0 || (dst_size > 0 && !dst))
    return fail(error::kInvalidParameter, 0);
  std::optional<std::u16string> in = read_input(reinterpret_cast<const char16_t*>(src), src_size);
  if (!in) return fail(error::kInvalidParameter, 0);
  std::string utf8 = utf16_to_utf8(*in);
  std::string out = *cp == kUtf8 ? utf8 : host()->utf8_to_gbk(utf8);
  if (used_default && *cp != kUtf8) {
    // A character GBK cannot hold came back as '?' where the input had none.
    BOOL used = std::count(out.begin(), out.end(), '?') != std::count(utf8.begin(), utf8.end(), '?');
    if (!write_value(used_default, used)) return fail(error::kInvalidParameter, 0);
  }
  return deliver(out, dst, dst_size);
}

VXWIN_API int32_t lstrlenA(const char* s) {
  std::optional<std::string> text = read_text(s);
  return text ? static_cast<int32_t>(text->size()) : 0;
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

// NULL sorts before every text, as Windows treats it like an empty one.
VXWIN_API int32_t lstrcmpA(const char* a, const char* b) {
  std::string ta = read_text(a).value_or(""), tb = read_text(b).value_or("");
  int r = ta.compare(tb);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

VXWIN_API int32_t lstrcmpiA(const char* a, const char* b) {
  return compare_ignoring_case(read_text(a).value_or(""), read_text(b).value_or(""));
}
