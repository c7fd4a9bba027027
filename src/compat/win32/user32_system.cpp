// user32: system settings and the plain facts of the one window: it has no
// parent and no menu.
#include "compat/win32/common.h"

using namespace vx::compat::win32;

// Windows' default caret blink period, in milliseconds.
VXWIN_API UINT GetCaretBlinkTime() { return 530; }

VXWIN_API HWND GetParent(HWND hwnd) {
  return is_game_window(hwnd) ? fail(error::kSuccess, nullptr) : fail(error::kInvalidWindowHandle, nullptr);
}

VXWIN_API void* GetMenu(HWND hwnd) {
  return is_game_window(hwnd) ? nullptr : fail(error::kInvalidWindowHandle, nullptr);
}
