// Windows' numbers that the engine and its Windows compatibility library
// share: window messages and their parameters, virtual-key codes, message
// box types and answers, and error codes, with the values Windows gives
// them. One header, no code: the platform layer translates desktop events
// into these messages, the engine routes them to window procedures, and the
// Windows library answers scripts' calls with them.
#pragma once
#include <cstdint>

namespace vx::winconst {

// Window message numbers (WM_*).
namespace wm {
inline constexpr uint32_t kMove = 0x0003;
inline constexpr uint32_t kSize = 0x0005;
inline constexpr uint32_t kSetFocus = 0x0007;
inline constexpr uint32_t kKillFocus = 0x0008;
inline constexpr uint32_t kSetText = 0x000C;
inline constexpr uint32_t kGetText = 0x000D;
inline constexpr uint32_t kGetTextLength = 0x000E;
inline constexpr uint32_t kClose = 0x0010;
inline constexpr uint32_t kQuit = 0x0012;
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
inline constexpr uint32_t kImeControl = 0x0283;
inline constexpr uint32_t kImeChar = 0x0286;
}  // namespace wm

// wParam of WM_SIZE.
inline constexpr uintptr_t kSizeRestored = 0;
inline constexpr uintptr_t kSizeMinimized = 1;
inline constexpr uintptr_t kSizeMaximized = 2;

// Key-state flags in the low word of mouse messages' wParam (MK_*).
inline constexpr uintptr_t kMkLButton = 0x0001;
inline constexpr uintptr_t kMkRButton = 0x0002;
inline constexpr uintptr_t kMkShift = 0x0004;
inline constexpr uintptr_t kMkControl = 0x0008;
inline constexpr uintptr_t kMkMButton = 0x0010;
inline constexpr uintptr_t kMkXButton1 = 0x0020;
inline constexpr uintptr_t kMkXButton2 = 0x0040;

// Hit-test code of WM_SETCURSOR for the client area (HTCLIENT).
inline constexpr uintptr_t kHitClient = 1;

// Bits of a key message's lParam.
inline constexpr intptr_t kKeyExtended = intptr_t{1} << 24;
inline constexpr intptr_t kKeyAltDown = intptr_t{1} << 29;
inline constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;
inline constexpr intptr_t kKeyReleasing = intptr_t{1} << 31;

// Virtual-key codes referred to by name (VK_*).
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

// MessageBox types (MB_*): the buttons in the low four bits, the icon in
// the next four; and its answers (ID*).
namespace mb {
inline constexpr uint32_t kButtonsMask = 0x0F;
inline constexpr uint32_t kOk = 0x00;
inline constexpr uint32_t kRetryCancel = 0x05;  // the last of MB_OK .. MB_RETRYCANCEL
inline constexpr uint32_t kIconMask = 0xF0;
inline constexpr uint32_t kIconHand = 0x10;
inline constexpr uint32_t kIconQuestion = 0x20;
inline constexpr uint32_t kIconExclamation = 0x30;
inline constexpr uint32_t kIconAsterisk = 0x40;
}  // namespace mb

// Error codes (ERROR_*), as GetLastError gives them.
namespace error {
inline constexpr uint32_t kSuccess = 0;
inline constexpr uint32_t kFileNotFound = 2;
inline constexpr uint32_t kPathNotFound = 3;
inline constexpr uint32_t kAccessDenied = 5;
inline constexpr uint32_t kInvalidHandle = 6;
inline constexpr uint32_t kNotEnoughMemory = 8;
inline constexpr uint32_t kNoMoreFiles = 18;
inline constexpr uint32_t kNotSupported = 50;
inline constexpr uint32_t kFileExists = 80;
inline constexpr uint32_t kInvalidParameter = 87;
inline constexpr uint32_t kDiskFull = 112;
inline constexpr uint32_t kInsufficientBuffer = 122;
inline constexpr uint32_t kNegativeSeek = 131;
inline constexpr uint32_t kDirNotEmpty = 145;
inline constexpr uint32_t kModNotFound = 126;
inline constexpr uint32_t kProcNotFound = 127;
inline constexpr uint32_t kAlreadyExists = 183;
inline constexpr uint32_t kEnvVarNotFound = 203;
inline constexpr uint32_t kFilenameExcedRange = 206;
inline constexpr uint32_t kMoreData = 234;
inline constexpr uint32_t kNoAccess = 998;
inline constexpr uint32_t kInvalidFlags = 1004;
inline constexpr uint32_t kNoUnicodeTranslation = 1113;
inline constexpr uint32_t kInvalidWindowHandle = 1400;
inline constexpr uint32_t kClipboardNotOpen = 1418;
inline constexpr uint32_t kCantResolveFilename = 1921;
}  // namespace error

// Packs two 16-bit values as Windows' MAKELPARAM does (low word first).
inline constexpr intptr_t make_lparam(int low, int high) {
  return static_cast<intptr_t>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}

}  // namespace vx::winconst
