// user32: input a program sends itself (keybd_event, mouse_event,
// SendInput). It reaches the game as the player's own input does: key
// state, key and character messages, mouse buttons at the pointer, the
// wheel and pointer moves.
#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

constexpr DWORD kKeyUp = 0x2, kKeyUnicode = 0x4, kKeyScancode = 0x8;  // KEYEVENTF_*

constexpr DWORD kMouseMove = 0x1, kLeftDown = 0x2, kLeftUp = 0x4, kRightDown = 0x8, kRightUp = 0x10,
                kMiddleDown = 0x20, kMiddleUp = 0x40, kXDown = 0x80, kXUp = 0x100, kWheel = 0x800,
                kHWheel = 0x1000, kAbsolute = 0x8000;  // MOUSEEVENTF_*

struct MouseInput {
  LONG dx, dy;
  DWORD data, flags, time;
  uintptr_t extra;
};
struct KeyboardInput {
  WORD vk, scan;
  DWORD flags, time;
  uintptr_t extra;
};
struct Input {
  DWORD type;  // INPUT_MOUSE 0, INPUT_KEYBOARD 1, INPUT_HARDWARE 2
  union {
    MouseInput mouse;
    KeyboardInput keyboard;
  };
};

bool send_key(WORD vk, WORD scan, DWORD flags) {
  const bool down = !(flags & kKeyUp);
  if (flags & kKeyUnicode) {  // a UTF-16 unit typed, on its way down
    if (!down) return true;
    const std::u16string unit(1, static_cast<char16_t>(scan));
    return windows_host()->inject_text(windows_host()->utf8_to_gbk(utf16_to_utf8(unit)));
  }
  if (flags & kKeyScancode) return false;  // keys by hardware scan code are not offered
  return windows_host()->inject_key(vk, down);
}

bool send_mouse(LONG dx, LONG dy, DWORD data, DWORD flags) {
  bool done = true;
  if (flags & kMouseMove) {
    int32_t x = 0, y = 0;
    if (flags & kAbsolute) {  // 0 .. 65535 across the screen
      int32_t w = 0, h = 0;
      windows_host()->screen_size(w, h);
      x = static_cast<int32_t>(int64_t{dx} * w / 65536);
      y = static_cast<int32_t>(int64_t{dy} * h / 65536);
    } else {  // pixels from where the pointer is, without acceleration
      windows_host()->cursor_position(x, y);
      x += dx, y += dy;
    }
    windows_host()->set_cursor_position(x, y);
  }
  const int32_t side = (data & 0x2) ? 5 : 4;  // XBUTTON2, else XBUTTON1
  const struct {
    DWORD flag;
    int32_t button;
    bool down;
  } buttons[] = {{kLeftDown, 1, true},  {kLeftUp, 1, false},   {kRightDown, 3, true}, {kRightUp, 3, false},
                 {kMiddleDown, 2, true}, {kMiddleUp, 2, false}, {kXDown, side, true}, {kXUp, side, false}};
  for (const auto& b : buttons)
    if (flags & b.flag) done = windows_host()->inject_mouse_button(b.button, b.down) && done;
  if (flags & kWheel) done = windows_host()->inject_wheel(static_cast<int32_t>(data), false) && done;
  if (flags & kHWheel) done = windows_host()->inject_wheel(static_cast<int32_t>(data), true) && done;
  return done;
}

}  // namespace

VXWIN_API void keybd_event(uint8_t vk, uint8_t scan, DWORD flags, uintptr_t extra) {
  send_key(vk, scan, flags & ~(kKeyUnicode | kKeyScancode));
}

VXWIN_API void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, uintptr_t extra) {
  send_mouse(static_cast<LONG>(dx), static_cast<LONG>(dy), data, flags);
}

// The answer is how many of the inputs were given to the game; it stops at
// the first that could not be.
VXWIN_API UINT SendInput(UINT count, const Input* inputs, int32_t size) {
  if (size != static_cast<int32_t>(sizeof(Input))) return fail(error::kInvalidParameter, 0u);
  if (count == 0) return 0;
  if (!readable(inputs, size_t{count} * sizeof(Input))) return fail(error::kNoAccess, 0u);
  for (UINT i = 0; i < count; ++i) {
    const Input in = *read_value(inputs + i);
    bool done = false;
    if (in.type == 0) done = send_mouse(in.mouse.dx, in.mouse.dy, in.mouse.data, in.mouse.flags);
    else if (in.type == 1) done = send_key(in.keyboard.vk, in.keyboard.scan, in.keyboard.flags);
    if (!done) return fail(error::kInvalidParameter, i);
  }
  return count;
}
