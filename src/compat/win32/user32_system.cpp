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

// The one monitor: the whole screen, which is also its work area (there is
// no taskbar of Windows' to keep clear).
namespace {

struct Rect {
  int32_t left, top, right, bottom;
};

struct MonitorInfo {
  DWORD size;
  Rect monitor, work;
  DWORD flags;
};

char g_monitor;
void* const kMonitor = &g_monitor;
constexpr DWORD kMonitorDefaultToNull = 0;
constexpr DWORD kMonitorInfoPrimary = 1;
constexpr DWORD kErrorInvalidMonitorHandle = 1461;

struct Point {
  int32_t x, y;
};

Rect screen() {
  int32_t w = 0, h = 0;
  windows_host()->screen_size(w, h);
  return {0, 0, w, h};
}

// MONITORINFO (40 bytes) or MONITORINFOEX with the device name in GBK or
// UTF-16 (72 or 104 bytes).
template <size_t kExtendedSize, class Char>
BOOL monitor_info(void* monitor, MonitorInfo* info) {
  if (monitor != kMonitor) return fail(kErrorInvalidMonitorHandle, kFalse);
  std::optional<DWORD> size = read_value(reinterpret_cast<const DWORD*>(info));
  if (!size || (*size != sizeof(MonitorInfo) && *size != kExtendedSize)) return kFalse;
  MonitorInfo m{*size, screen(), screen(), kMonitorInfoPrimary};
  std::string bytes(reinterpret_cast<const char*>(&m), sizeof m);
  if (*size == kExtendedSize) {
    const char device[] = "\\\\.\\DISPLAY1";
    std::basic_string<Char> name(device, device + sizeof device - 1);
    name.resize(32, Char{0});
    bytes.append(reinterpret_cast<const char*>(name.data()), name.size() * sizeof(Char));
  }
  return write_bytes(info, bytes.data(), bytes.size()) ? kTrue : fail(error::kNoAccess, kFalse);
}

}  // namespace

VXWIN_API void* MonitorFromWindow(HWND hwnd, DWORD flags) {
  return is_game_window(hwnd) || flags != kMonitorDefaultToNull ? kMonitor : nullptr;
}

VXWIN_API void* MonitorFromPoint(Point point, DWORD flags) {
  Rect s = screen();
  bool inside = point.x >= s.left && point.x < s.right && point.y >= s.top && point.y < s.bottom;
  return inside || flags != kMonitorDefaultToNull ? kMonitor : nullptr;
}

VXWIN_API BOOL GetMonitorInfoA(void* monitor, MonitorInfo* info) { return monitor_info<72, char>(monitor, info); }
VXWIN_API BOOL GetMonitorInfoW(void* monitor, MonitorInfo* info) { return monitor_info<104, char16_t>(monitor, info); }

// SPI_GETWORKAREA; other settings are not offered (FALSE).
VXWIN_API BOOL SystemParametersInfoA(UINT action, UINT parameter, void* value, UINT update) {
  constexpr UINT kGetWorkArea = 0x30;
  if (action != kGetWorkArea) return fail(error::kNotSupported, kFalse);
  return write_value(static_cast<Rect*>(value), screen()) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL SystemParametersInfoW(UINT action, UINT parameter, void* value, UINT update) {
  return SystemParametersInfoA(action, parameter, value, update);
}

// Destroying the game window ends the game, as closing a program's main
// window does.
VXWIN_API BOOL DestroyWindow(HWND hwnd) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  windows_host()->quit(0);
  return kTrue;
}
