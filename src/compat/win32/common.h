// Shared by the Windows functions of the compatibility library: the host
// table, the thread's last-error value, Windows' fixed-width types, its
// shared numbers (winconst/windows_constants.h), and safe access to the memory that scripts pass in. Every pointer a
// script hands over is read and written through the host's checked copies,
// so NULL or garbage gives a Windows failure result instead of a crash, and
// memory the function only reads is never written.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "compat/win32/host.h"
#include "winconst/windows_constants.h"

#define VXWIN_API extern "C" __attribute__((visibility("default")))

namespace vx::compat::win32 {

using BOOL = int32_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = uint32_t;
using WORD = uint16_t;
using WCHAR = uint16_t;
using HANDLE = void*;
using HWND = void*;

inline constexpr BOOL kTrue = 1;
inline constexpr BOOL kFalse = 0;

// Windows' shared numbers: error codes, window messages, message box types.
namespace error = winconst::error;
namespace wm = winconst::wm;
namespace mb = winconst::mb;

// The table the engine handed over; null until it did.
const Host* windows_host();
bool attached();

void set_last_error(DWORD code);
DWORD last_error();

// Sets the last error and returns `result`, for one-line failure returns.
template <class T>
T fail(DWORD code, T result) {
  set_last_error(code);
  return result;
}

// The game window's handle as a script holds it (what the script function
// that gives the window handle returns); null while there is no window.
HWND game_window();
// True for the game window; false for NULL and every other handle.
bool is_game_window(HWND hwnd);

// Reads of script memory. A text is read up to its NUL (found within the
// first `limit` bytes); nullopt for NULL, unreadable memory or no NUL within
// the limit. text_length finds the same length without copying.
inline constexpr size_t kTextLimit = size_t{1} << 24;
std::optional<std::string> read_text(const char* p, size_t limit = kTextLimit);
std::optional<size_t> text_length(const char* p, size_t limit = kTextLimit);
// UTF-16 text up to its NUL, or `count` units when count >= 0.
std::optional<std::u16string> read_wide_text(const WCHAR* p, int64_t count);
std::optional<std::string> read_bytes(const void* p, size_t size);
// True when all `size` bytes from `p` can be read (checked before anything
// is copied on, so a failing call copies nothing).
bool readable(const void* p, size_t size);
template <class T>
std::optional<T> read_value(const T* p) {
  std::optional<std::string> bytes = read_bytes(p, sizeof(T));
  if (!bytes) return std::nullopt;
  T value;
  std::memcpy(&value, bytes->data(), sizeof(T));
  return value;
}

// Writes into script memory; false (nothing written) for NULL or memory
// that cannot be written.
bool write_bytes(void* p, const void* data, size_t size);
template <class T>
bool write_value(T* p, const T& value) {
  return write_bytes(p, &value, sizeof(T));
}
// Copies `text` and a NUL into a buffer of `capacity` bytes when it fits.
bool write_text(char* p, std::string_view text, size_t capacity);

// Windows answers "buffer of N characters" functions like this: when the
// text and its NUL fit, writes them and returns the length without the NUL;
// otherwise returns the size needed including the NUL and writes nothing.
DWORD copy_out_text(char* buffer, DWORD size, std::string_view text);

// GBK <-> UTF-16 (through the host's GBK <-> UTF-8).
std::u16string utf8_to_utf16(std::string_view utf8);
std::string utf16_to_utf8(std::u16string_view utf16);

// ASCII case-insensitive comparison, as the Windows "i" functions compare
// Latin letters.
int compare_ignoring_case(std::string_view a, std::string_view b);
std::string lower_ascii(std::string_view s);

}  // namespace vx::compat::win32

namespace vx::compat::win32 {
// The native library a Windows library name stands for (our own library
// for the ones we implement); nullopt for other names.
std::optional<std::string> native_library_name(std::string_view windows_name);
}  // namespace vx::compat::win32
