// The engine's window messages. Every SDL event is translated into the
// message a Windows window would have received (message number, wParam and
// lParam as Windows defines them), so window procedures, input tracking and
// hooks work on the same numbers the games were written against.
#pragma once
#include <cstdint>

namespace vx::platform {

struct WindowMessage {
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

// Message numbers.
namespace wm {
inline constexpr uint32_t kMove = 0x0003;
inline constexpr uint32_t kSize = 0x0005;
inline constexpr uint32_t kSetFocus = 0x0007;
inline constexpr uint32_t kKillFocus = 0x0008;
inline constexpr uint32_t kClose = 0x0010;
inline constexpr uint32_t kSetCursor = 0x0020;
inline constexpr uint32_t kKeyDown = 0x0100;
inline constexpr uint32_t kKeyUp = 0x0101;
inline constexpr uint32_t kChar = 0x0102;
inline constexpr uint32_t kSysKeyDown = 0x0104;
inline constexpr uint32_t kSysKeyUp = 0x0105;
inline constexpr uint32_t kSysChar = 0x0106;
inline constexpr uint32_t kMouseMove = 0x0200;
inline constexpr uint32_t kLButtonDown = 0x0201;
inline constexpr uint32_t kLButtonUp = 0x0202;
inline constexpr uint32_t kLButtonDblClk = 0x0203;
inline constexpr uint32_t kRButtonDown = 0x0204;
inline constexpr uint32_t kRButtonUp = 0x0205;
inline constexpr uint32_t kRButtonDblClk = 0x0206;
inline constexpr uint32_t kMButtonDown = 0x0207;
inline constexpr uint32_t kMButtonUp = 0x0208;
inline constexpr uint32_t kMButtonDblClk = 0x0209;
inline constexpr uint32_t kMouseWheel = 0x020A;
inline constexpr uint32_t kXButtonDown = 0x020B;
inline constexpr uint32_t kXButtonUp = 0x020C;
inline constexpr uint32_t kXButtonDblClk = 0x020D;
inline constexpr uint32_t kMouseHWheel = 0x020E;
inline constexpr uint32_t kImeChar = 0x0286;
}  // namespace wm

// wParam of WM_SIZE.
inline constexpr uintptr_t kSizeRestored = 0;
inline constexpr uintptr_t kSizeMinimized = 1;
inline constexpr uintptr_t kSizeMaximized = 2;

// Key-state flags in the low word of mouse messages' wParam.
inline constexpr uintptr_t kMkLButton = 0x0001;
inline constexpr uintptr_t kMkRButton = 0x0002;
inline constexpr uintptr_t kMkShift = 0x0004;
inline constexpr uintptr_t kMkControl = 0x0008;
inline constexpr uintptr_t kMkMButton = 0x0010;
inline constexpr uintptr_t kMkXButton1 = 0x0020;
inline constexpr uintptr_t kMkXButton2 = 0x0040;

// Hit-test code of WM_SETCURSOR for the client area.
inline constexpr uintptr_t kHitClient = 1;

// Bits of a key message's lParam.
inline constexpr intptr_t kKeyExtended = intptr_t{1} << 24;
inline constexpr intptr_t kKeyAltDown = intptr_t{1} << 29;
inline constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;
inline constexpr intptr_t kKeyReleasing = intptr_t{1} << 31;

// Windows virtual-key codes the engine refers to by name.
namespace vk {
inline constexpr int kLButton = 0x01;
inline constexpr int kRButton = 0x02;
inline constexpr int kMButton = 0x04;
inline constexpr int kXButton1 = 0x05;
inline constexpr int kXButton2 = 0x06;
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kReturn = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPrior = 0x21;
inline constexpr int kNext = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDelete = 0x2E;
inline constexpr int kF4 = 0x73;
inline constexpr int kF10 = 0x79;
inline constexpr int kLShift = 0xA0;
inline constexpr int kRShift = 0xA1;
inline constexpr int kLControl = 0xA2;
inline constexpr int kRControl = 0xA3;
inline constexpr int kLMenu = 0xA4;
inline constexpr int kRMenu = 0xA5;
inline constexpr int kProcessKey = 0xE5;
}  // namespace vk

// Packs two 16-bit values as Windows' MAKELPARAM does (low word first).
inline intptr_t make_lparam(int low, int high) {
  return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}

}  // namespace vx::platform
