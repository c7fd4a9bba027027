// user32's W forms: the A functions with UTF-16 text.
#include "compat/win32/wide_forms.h"

using namespace vx::compat::win32;

extern "C" {
// The A forms that these W forms convert their text for and then call.
BOOL SetWindowTextA(HWND hwnd, const char* text);
void* LoadCursorA(void* instance, const char* name);
UINT MapVirtualKeyA(UINT code, UINT type);
HWND FindWindowA(const char* class_name, const char* title);
intptr_t SendMessageA(HWND hwnd, UINT message, uintptr_t wparam, intptr_t lparam);
BOOL PostMessageA(HWND hwnd, UINT message, uintptr_t wparam, intptr_t lparam);
}

VXWIN_API BOOL SetWindowTextW(HWND hwnd, const WCHAR* text) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  // NULL or unreadable text yields nullopt, which value_or turns into an empty title.
  return SetWindowTextA(hwnd, wide_to_gbk(text).value_or("").c_str());
}

// Copies what fits of the title and a NUL; the units copied.
VXWIN_API int32_t GetWindowTextW(HWND hwnd, WCHAR* buffer, int32_t size) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, 0);
  // write_wide_cut takes size - 1, so a zero or negative size returns 0 here, before any write and
  // without setting an error.
  if (size <= 0) return 0;
  size_t copied = 0;
  // For example, a 10-unit title and a size of 4 copy 3 units plus the NUL and return 3.
  if (!write_wide_cut(buffer, static_cast<size_t>(size), gbk_to_wide(windows_host()->window_title()), copied))
    return fail(error::kNoAccess, 0);
  return static_cast<int32_t>(copied);
}

VXWIN_API int32_t GetWindowTextLengthW(HWND hwnd) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, 0);
  // Counts UTF-16 units of the converted title, not GBK bytes, and leaves out the NUL.
  return static_cast<int32_t>(gbk_to_wide(windows_host()->window_title()).size());
}

// System cursors are numbers (MAKEINTRESOURCE), the same in both forms.
VXWIN_API void* LoadCursorW(void* instance, const WCHAR* name) {
  // The pointer value is passed on unchanged.
  return LoadCursorA(instance, reinterpret_cast<const char*>(name));
}

VXWIN_API UINT MapVirtualKeyW(UINT code, UINT type) { return MapVirtualKeyA(code, type); }

VXWIN_API HWND FindWindowW(const WCHAR* class_name, const WCHAR* title) {
  // The class name is never passed on; with no title the A form gets NULL for both.
  if (!title) return FindWindowA(nullptr, nullptr);
  std::optional<std::string> t = wide_to_gbk(title);
  // An unreadable title returns nullptr without calling the A form.
  return t ? FindWindowA(nullptr, t->c_str()) : nullptr;
}

// The text messages carry UTF-16 in this form; every other message is the
// same in both.
VXWIN_API intptr_t SendMessageW(HWND hwnd, UINT message, uintptr_t wparam, intptr_t lparam) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, intptr_t{0});
  switch (message) {
    case wm::kSetText: return SetWindowTextW(hwnd, reinterpret_cast<const WCHAR*>(lparam));
    case wm::kGetText: {
      // wparam is the buffer size in units.
      if (wparam == 0) return 0;
      size_t copied = 0;
      std::u16string title = gbk_to_wide(windows_host()->window_title());
      // A failed write answers 0 here without setting an error, unlike GetWindowTextW.
      return write_wide_cut(reinterpret_cast<WCHAR*>(lparam), wparam, title, copied) ? static_cast<intptr_t>(copied) : 0;
    }
    case wm::kGetTextLength: return static_cast<intptr_t>(gbk_to_wide(windows_host()->window_title()).size());
    default: return SendMessageA(hwnd, message, wparam, lparam);
  }
}

VXWIN_API BOOL PostMessageW(HWND hwnd, UINT message, uintptr_t wparam, intptr_t lparam) {
  // The window handle is not checked here; the A form gets it unchanged.
  return PostMessageA(hwnd, message, wparam, lparam);
}
