// dwmapi: desktop composition, which is always on (as on Windows 8 and
// later); window attributes of the game window are accepted and change
// nothing here.
#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {
using HRESULT = int32_t;
constexpr HRESULT kOk = 0;
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057);
constexpr HRESULT kInvalidHandle = static_cast<HRESULT>(0x80070006);
}  // namespace

VXWIN_API HRESULT DwmIsCompositionEnabled(BOOL* enabled) {
  if (!enabled) return kInvalidArgument;
  return write_value(enabled, kTrue) ? kOk : kInvalidArgument;
}

VXWIN_API HRESULT DwmSetWindowAttribute(HWND hwnd, DWORD attribute, const void* value, DWORD size) {
  if (!is_game_window(hwnd)) return kInvalidHandle;
  if (!value || size == 0 || !read_bytes(value, size)) return kInvalidArgument;
  return kOk;
}
