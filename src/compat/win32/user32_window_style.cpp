// user32: the game window's styles, placement, show state, opacity and
// attention requests. Style bits that describe the window (caption, resize
// frame, popup, topmost, visible, maximised, minimised) are read from the
// window each time; the other bits read back what the script last set.
#include "compat/win32/common.h"

using namespace vx::compat::win32;

extern "C" void* GetModuleHandleA(const char* name);

namespace {

struct Point {
  LONG x, y;
};
struct Rect {
  LONG left, top, right, bottom;
};
struct WindowPlacement {
  UINT length, flags, show_command;
  Point min_position, max_position;
  Rect normal_position;
};
struct FlashInfo {
  UINT size;
  HWND hwnd;
  DWORD flags;
  UINT count;
  DWORD timeout;
};

constexpr DWORD kInvalidIndex = 1413;  // ERROR_INVALID_INDEX

constexpr int32_t kGwlWndProc = -4, kGwlInstance = -6, kGwlParent = -8, kGwlId = -12, kGwlStyle = -16,
                  kGwlExStyle = -20, kGwlUserData = -21;

constexpr DWORD kWsPopup = 0x80000000, kWsMinimize = 0x20000000, kWsVisible = 0x10000000, kWsMaximize = 0x01000000,
                kWsCaption = 0x00C00000, kWsBorder = 0x00800000, kWsDialogFrame = 0x00400000,
                kWsThickFrame = 0x00040000, kWsMaximizeBox = 0x00010000, kWsSysMenu = 0x00080000,
                kWsMinimizeBox = 0x00020000, kWsClipSiblings = 0x04000000, kWsClipChildren = 0x02000000;
constexpr DWORD kStyleFromWindow = kWsPopup | kWsMinimize | kWsVisible | kWsMaximize | kWsCaption | kWsThickFrame | kWsMaximizeBox;

constexpr DWORD kExDialogModalFrame = 0x1, kExTopmost = 0x8, kExToolWindow = 0x80, kExWindowEdge = 0x100,
                kExClientEdge = 0x200, kExStaticEdge = 0x20000, kExLayered = 0x80000;
constexpr DWORD kExStyleFromWindow = kExTopmost | kExWindowEdge;

constexpr DWORD kLwaColorKey = 1, kLwaAlpha = 2;

// What the script set beyond what the window shows.
DWORD g_style = kWsSysMenu | kWsMinimizeBox | kWsClipSiblings | kWsClipChildren;
DWORD g_ex_style = 0;
intptr_t g_user_data = 0;
// The layered window's attributes as last set.
DWORD g_layer_key = 0, g_layer_flags = 0;
uint8_t g_layer_alpha = 255;

HostWindowState window_state() {
  HostWindowState state;
  windows_host()->window_state(state);
  return state;
}

DWORD current_style() {
  const HostWindowState s = window_state();
  DWORD style = g_style & ~kStyleFromWindow;
  if (s.caption) style |= kWsCaption;
  else style |= kWsPopup;
  if (s.resizable) style |= kWsThickFrame | kWsMaximizeBox;
  if (s.visible) style |= kWsVisible;
  if (s.maximized) style |= kWsMaximize;
  if (s.minimized) style |= kWsMinimize;
  return style;
}

DWORD current_ex_style() {
  const HostWindowState s = window_state();
  DWORD ex = g_ex_style & ~kExStyleFromWindow;
  if (s.topmost) ex |= kExTopmost;
  if (s.caption) ex |= kExWindowEdge;
  return ex;
}

// A frame shows when the style asks for a caption or any border; the
// window can be resized by the user when it has the resize frame.
void apply_style(DWORD style) {
  g_style = style;
  windows_host()->set_window_frame((style & (kWsCaption | kWsThickFrame)) != 0, (style & kWsThickFrame) != 0);
}

void apply_ex_style(DWORD ex) {
  const bool was_layered = g_ex_style & kExLayered;
  g_ex_style = ex;
  windows_host()->set_window_topmost((ex & kExTopmost) != 0);
  if (was_layered && !(ex & kExLayered)) {  // no longer layered: opaque again
    g_layer_flags = 0;
    g_layer_alpha = 255;
    windows_host()->set_window_opacity(1.0f);
  }
}

intptr_t get_long(HWND hwnd, int32_t index) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, intptr_t{0});
  switch (index) {
    case kGwlStyle: return static_cast<LONG>(current_style());
    case kGwlExStyle: return static_cast<LONG>(current_ex_style());
    case kGwlUserData: return g_user_data;
    case kGwlInstance: return reinterpret_cast<intptr_t>(GetModuleHandleA(nullptr));
    case kGwlId: case kGwlParent: return 0;  // a top-level window without a menu or owner
    case kGwlWndProc: return fail(error::kAccessDenied, intptr_t{0});  // the engine's own
    default: return fail(kInvalidIndex, intptr_t{0});
  }
}

intptr_t set_long(HWND hwnd, int32_t index, intptr_t value) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, intptr_t{0});
  const intptr_t previous = get_long(hwnd, index);
  switch (index) {
    case kGwlStyle: apply_style(static_cast<DWORD>(value)); break;
    case kGwlExStyle: apply_ex_style(static_cast<DWORD>(value)); break;
    case kGwlUserData: g_user_data = value; break;
    case kGwlWndProc: return fail(error::kAccessDenied, intptr_t{0});
    case kGwlInstance: case kGwlId: case kGwlParent: break;
    default: return fail(kInvalidIndex, intptr_t{0});
  }
  return previous;
}

// Show commands: SW_SHOWNORMAL and SW_RESTORE restore, the SW_*MINIMIZE*
// commands minimise, SW_SHOWMAXIMIZED maximises; the rest keep the state
// (the game window stays shown).
void apply_show_command(int32_t command) {
  switch (command) {
    case 1: case 9: windows_host()->show_window(HostShow::restore); break;
    case 2: case 6: case 7: case 11: windows_host()->show_window(HostShow::minimize); break;
    case 3: windows_host()->show_window(HostShow::maximize); break;
    default: break;
  }
}

// Windows' frame metrics at 96 dpi: a 1-pixel border, a 2-pixel outer
// frame, a resize border of 1 + 4 (padded) pixels, a 22-pixel caption and
// 19-pixel menu bar, each with a 1-pixel line, and 2-pixel client edges.
Rect adjusted(Rect r, DWORD style, bool menu, DWORD ex) {
  int frame = 0;
  if ((ex & (kExStaticEdge | kExDialogModalFrame)) == kExStaticEdge) frame = 1;
  else if ((ex & kExDialogModalFrame) || (style & (kWsThickFrame | kWsDialogFrame))) frame = 2;
  if (style & kWsThickFrame) frame += 1 + 4;
  if ((style & (kWsBorder | kWsDialogFrame)) || (ex & kExDialogModalFrame)) frame += 1;
  r = {r.left - frame, r.top - frame, r.right + frame, r.bottom + frame};
  if ((style & kWsCaption) == kWsCaption) r.top -= (ex & kExToolWindow) ? 15 + 1 : 22 + 1;
  if (menu) r.top -= 19 + 1;
  if (ex & kExClientEdge) r = {r.left - 2, r.top - 2, r.right + 2, r.bottom + 2};
  return r;
}

}  // namespace

VXWIN_API LONG GetWindowLongA(HWND hwnd, int32_t index) { return static_cast<LONG>(get_long(hwnd, index)); }
VXWIN_API LONG GetWindowLongW(HWND hwnd, int32_t index) { return static_cast<LONG>(get_long(hwnd, index)); }
VXWIN_API intptr_t GetWindowLongPtrA(HWND hwnd, int32_t index) { return get_long(hwnd, index); }
VXWIN_API intptr_t GetWindowLongPtrW(HWND hwnd, int32_t index) { return get_long(hwnd, index); }
VXWIN_API LONG SetWindowLongA(HWND hwnd, int32_t index, LONG value) { return static_cast<LONG>(set_long(hwnd, index, value)); }
VXWIN_API LONG SetWindowLongW(HWND hwnd, int32_t index, LONG value) { return static_cast<LONG>(set_long(hwnd, index, value)); }
VXWIN_API intptr_t SetWindowLongPtrA(HWND hwnd, int32_t index, intptr_t value) { return set_long(hwnd, index, value); }
VXWIN_API intptr_t SetWindowLongPtrW(HWND hwnd, int32_t index, intptr_t value) { return set_long(hwnd, index, value); }

VXWIN_API BOOL IsZoomed(HWND hwnd) { return is_game_window(hwnd) && window_state().maximized ? kTrue : kFalse; }
VXWIN_API BOOL IsIconic(HWND hwnd) { return is_game_window(hwnd) && window_state().minimized ? kTrue : kFalse; }

// The game window is shown while the engine runs; the answer is whether it
// was visible before (it always was).
VXWIN_API BOOL ShowWindow(HWND hwnd, int32_t command) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  apply_show_command(command);
  return kTrue;
}

VXWIN_API BOOL GetWindowPlacement(HWND hwnd, WindowPlacement* placement) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  HostRect r;
  windows_host()->window_rect(r);
  const HostWindowState s = window_state();
  const WindowPlacement p{sizeof(WindowPlacement), 0, s.minimized ? 2u : s.maximized ? 3u : 1u,
                          {-1, -1}, {-1, -1}, {r.left, r.top, r.right, r.bottom}};
  return write_value(placement, p) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL SetWindowPlacement(HWND hwnd, const WindowPlacement* placement) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  std::optional<WindowPlacement> p = read_value(placement);
  if (!p) return fail(error::kNoAccess, kFalse);
  const Rect& n = p->normal_position;
  windows_host()->show_window(HostShow::restore);
  windows_host()->move_window(n.left, n.top, n.right - n.left, n.bottom - n.top);
  apply_show_command(static_cast<int32_t>(p->show_command));
  return kTrue;
}

VXWIN_API BOOL AdjustWindowRectEx(Rect* rect, DWORD style, BOOL menu, DWORD ex_style) {
  std::optional<Rect> r = read_value(rect);
  if (!r) return fail(error::kNoAccess, kFalse);
  return write_value(rect, adjusted(*r, style, menu != 0, ex_style)) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL AdjustWindowRect(Rect* rect, DWORD style, BOOL menu) { return AdjustWindowRectEx(rect, style, menu, 0); }

// Opacity of a layered window; the colour key is kept and reported but
// the whole window is drawn.
VXWIN_API BOOL SetLayeredWindowAttributes(HWND hwnd, DWORD key, uint8_t alpha, DWORD flags) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  if (!(g_ex_style & kExLayered) || (flags & ~(kLwaColorKey | kLwaAlpha))) return fail(error::kInvalidParameter, kFalse);
  g_layer_key = key;
  g_layer_alpha = alpha;
  g_layer_flags = flags;
  windows_host()->set_window_opacity((flags & kLwaAlpha) ? alpha / 255.0f : 1.0f);
  return kTrue;
}

VXWIN_API BOOL GetLayeredWindowAttributes(HWND hwnd, DWORD* key, uint8_t* alpha, DWORD* flags) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  if (!(g_ex_style & kExLayered) || !g_layer_flags) return fail(error::kInvalidParameter, kFalse);
  if ((key && !write_value(key, g_layer_key)) || (alpha && !write_value(alpha, g_layer_alpha)) ||
      (flags && !write_value(flags, g_layer_flags)))
    return fail(error::kNoAccess, kFalse);
  return kTrue;
}

// The answer is whether the window was the active one before the call.
VXWIN_API BOOL FlashWindowEx(const FlashInfo* info) {
  std::optional<FlashInfo> f = read_value(info);
  if (!f || f->size != sizeof(FlashInfo)) return fail(error::kInvalidParameter, kFalse);
  if (!is_game_window(f->hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  constexpr DWORD kTimerNoForeground = 0xC;
  const BOOL was_active = windows_host()->has_focus() ? kTrue : kFalse;
  windows_host()->flash_window((f->flags & kTimerNoForeground) == kTimerNoForeground, f->flags == 0);
  return was_active;
}

VXWIN_API BOOL FlashWindow(HWND hwnd, BOOL invert) {
  if (!is_game_window(hwnd)) return fail(error::kInvalidWindowHandle, kFalse);
  const BOOL was_active = windows_host()->has_focus() ? kTrue : kFalse;
  windows_host()->flash_window(false, invert == 0);
  return was_active;
}
