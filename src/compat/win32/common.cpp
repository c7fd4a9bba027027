/*
 * Holds the host table the engine hands over through vxwin32_attach and each thread's last error,
 * and sends every read and write of script memory through the host's checked copies, refusing NULL
 * and any call made before attach. A text is measured in place first and then copied at exactly
 * that length. Wide text without a count is read in page-bounded pieces until its NUL. It also
 * converts between UTF-8 and UTF-16, folds ASCII case, and maps Windows library names to native
 * ones.
 */
#include "compat/win32/common.h"

#include <algorithm>

namespace vx::compat::win32 {
namespace {

const Host* g_host = nullptr;
// thread_local, so a failure on one thread never changes the value another thread reads.
thread_local DWORD t_last_error = 0;

constexpr size_t kPage = 4096;

}  // namespace

const Host* windows_host() { return g_host; }
bool attached() { return g_host != nullptr; }

void set_last_error(DWORD code) { t_last_error = code; }
DWORD last_error() { return t_last_error; }

HWND game_window() {
  // The host's numeric handle becomes a pointer; with no host it is 0, so no handle counts as the
  // game window.
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(g_host ? g_host->window_handle() : 0));
}

bool is_game_window(HWND hwnd) { return hwnd != nullptr && hwnd == game_window(); }

std::optional<std::string> read_bytes(const void* p, size_t size) {
  if (!p || !g_host) return std::nullopt;
  return g_host->read_memory(p, size);
}

bool readable(const void* p, size_t size) {
  // Checked in 1 MiB reads: 2.5 MiB takes reads of 1, 1 and 0.5 MiB. A size of 0 is readable even
  // for NULL.
  constexpr size_t kChunk = size_t{1} << 20;
  const char* at = static_cast<const char*>(p);
  if (!p && size > 0) return false;
  for (size_t done = 0; done < size; done += kChunk) {
    if (!read_bytes(at + done, std::min(kChunk, size - done))) return false;
  }
  return true;
}

std::optional<size_t> text_length(const char* p, size_t limit) {
  if (!p || !g_host) return std::nullopt;
  return g_host->text_length(p, limit);
}

// The text's end is found in place first, so the copy is exactly the text.
std::optional<std::string> read_text(const char* p, size_t limit) {
  std::optional<size_t> length = text_length(p, limit);
  if (!length) return std::nullopt;
  return read_bytes(p, *length);
}

std::optional<std::u16string> read_wide_text(const WCHAR* p, int64_t count) {
  if (!p) return std::nullopt;
  if (count >= 0) {
    // Bounding the count keeps count * 2 from overflowing and refuses huge requests.
    if (static_cast<uint64_t>(count) > kTextLimit) return std::nullopt;
    std::optional<std::string> bytes = read_bytes(p, static_cast<size_t>(count) * 2);
    if (!bytes) return std::nullopt;
    std::u16string text(static_cast<size_t>(count), u'\0');
    std::memcpy(text.data(), bytes->data(), bytes->size());
    return text;
  }
  std::u16string text;
  uintptr_t at = reinterpret_cast<uintptr_t>(p);
  while (text.size() < kTextLimit) {
    // Each read stops at a page end. For at = 0x10FFF, chunk is 1, becomes 4097 and then 4096, so
    // the unit at 0x10FFF..0x11000 is read whole.
    size_t chunk = kPage - at % kPage;
    if (chunk < 2) chunk += kPage;  // a unit that straddles the page end
    chunk -= chunk % 2;
    std::optional<std::string> piece = read_bytes(reinterpret_cast<const void*>(at), chunk);
    if (!piece) return std::nullopt;
    for (size_t i = 0; i + 1 < piece->size(); i += 2) {
      char16_t unit;
      std::memcpy(&unit, piece->data() + i, 2);
      if (unit == 0) return text;
      text += unit;
    }
    at += chunk;
  }
  // No NUL within kTextLimit units counts as a failure, not a truncated text.
  return std::nullopt;
}

bool write_bytes(void* p, const void* data, size_t size) {
  if (!p || !g_host) return false;
  // A zero-size write succeeds without calling the host, but a NULL pointer still fails.
  if (size == 0) return true;
  return g_host->write_memory(p, std::string_view(static_cast<const char*>(data), size));
}

bool write_text(char* p, std::string_view text, size_t capacity) {
  if (text.size() + 1 > capacity) return false;
  std::string with_nul(text);
  with_nul += '\0';
  return write_bytes(p, with_nul.data(), with_nul.size());
}

DWORD copy_out_text(char* buffer, DWORD size, std::string_view text) {
  // For "abc", a size of 3 returns 4 and writes nothing, and a size of 4 writes "abc\0" and
  // returns 3.
  if (text.size() + 1 > size || !buffer) return static_cast<DWORD>(text.size() + 1);
  if (!write_text(buffer, text, size)) return fail(error::kNoAccess, DWORD{0});
  return static_cast<DWORD>(text.size());
}

std::u16string utf8_to_utf16(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    // Lead bits 110, 1110 and 11110 give 2, 3 and 4 bytes. A stray continuation byte or a sequence
    // cut off at the end becomes U+FFFD and uses one byte.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
      ++i;
    } else {
      cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
      for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      i += len;
    }
    // U+1F600 becomes 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16_to_utf8(std::u16string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string lower_ascii(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

int compare_ignoring_case(std::string_view a, std::string_view b) {
  std::string la = lower_ascii(a), lb = lower_ascii(b);
  int r = la.compare(lb);
  // Folded to -1, 0 or 1, whatever magnitude compare returns.
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

}  // namespace vx::compat::win32

// A null table detaches again, and every memory helper then fails.
VXWIN_API void vxwin32_attach(const vx::compat::win32::Host* table) { vx::compat::win32::g_host = table; }

#include "compat/win32/library_names.h"

namespace vx::compat::win32 {
std::optional<std::string> native_library_name(std::string_view windows_name) {
  std::optional<WindowsLibrary> library = find_windows_library(windows_name);
  if (!library) return std::nullopt;
  // Names with a system library map to it. The rest are ours: the host's path, or an empty string
  // before attach.
  if (!library->system.empty()) return std::string(library->system);
  return g_host ? g_host->compat_library_path() : std::string();
}
}  // namespace vx::compat::win32
