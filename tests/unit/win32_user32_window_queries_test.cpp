// user32's questions about the one window against a fake host: which
// window is where, what it is called, what the keyboard holds, cursors and
// key mapping, and the messages that end the game.
#include <cstring>
#include <string>

#include "win32_fake_host.h"

extern "C" {
int32_t IsWindow(void* hwnd);
void* GetDesktopWindow();
void* GetForegroundWindow();
void* GetActiveWindow();
void* GetFocus();
void* SetFocus(void* hwnd);
int32_t SetForegroundWindow(void* hwnd);
int32_t UpdateWindow(void* hwnd);
void* GetDC(void* hwnd);
int32_t ReleaseDC(void* hwnd, void* dc);
void* FindWindowA(const char* class_name, const char* title);
void* FindWindowW(const char16_t* class_name, const char16_t* title);
int32_t GetWindowTextLengthA(void* hwnd);
int32_t SetWindowTextA(void* hwnd, const char* text);
int32_t GetWindowRect(void* hwnd, int32_t* rect);
int16_t GetKeyState(int32_t vk);
int32_t GetKeyboardState(uint8_t* keys);
uint32_t GetDoubleClickTime();
void* LoadCursorA(void* instance, const char* name);
void* SetCursor(void* cursor);
uint32_t MapVirtualKeyA(uint32_t code, uint32_t type);
int32_t PostMessageW(void* hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
int32_t DestroyWindow(void* hwnd);
int32_t FlashWindow(void* hwnd, int32_t invert);
int32_t IsClipboardFormatAvailable(uint32_t format);
int32_t SystemParametersInfoW(uint32_t action, uint32_t parameter, void* value, uint32_t update);
int32_t GetWindowLongW(void* hwnd, int32_t index);
int32_t SetWindowLongW(void* hwnd, int32_t index, int32_t value);
intptr_t GetWindowLongPtrA(void* hwnd, int32_t index);
intptr_t SetWindowLongPtrA(void* hwnd, int32_t index, intptr_t value);
void* MonitorFromWindow(void* hwnd, uint32_t flags);
int32_t GetMonitorInfoW(void* monitor, void* info);
}

namespace {

using win32_test::FakeHost;
using win32_test::kUnset;

class User32Queries : public win32_test::Win32Test {};

void* const kOther = reinterpret_cast<void*>(uintptr_t{0x99});

// The game window is the one window: it is itself, the focus and the
// foreground while focused; another handle is no window.
TEST_F(User32Queries, TheGameWindowIsTheOnlyWindow) {
  EXPECT_TRUE(IsWindow(hwnd()));
  EXPECT_FALSE(IsWindow(nullptr));
  EXPECT_FALSE(IsWindow(kOther));
  EXPECT_EQ(GetDesktopWindow(), nullptr);
  for (auto query : {GetForegroundWindow, GetActiveWindow, GetFocus}) EXPECT_EQ(query(), hwnd());
  EXPECT_EQ(SetFocus(kOther), hwnd());  // the window keeping the focus
  EXPECT_TRUE(SetForegroundWindow(hwnd()));
  EXPECT_FALSE(SetForegroundWindow(kOther));
  EXPECT_TRUE(UpdateWindow(hwnd()));
  EXPECT_FALSE(UpdateWindow(kOther));

  FakeHost::focused = false;
  for (auto query : {GetForegroundWindow, GetActiveWindow, GetFocus}) EXPECT_EQ(query(), nullptr);
  EXPECT_TRUE(IsWindow(hwnd()));  // still a window

  FakeHost::window = 0;  // no window yet
  EXPECT_FALSE(IsWindow(hwnd()));
  EXPECT_EQ(FindWindowA(nullptr, nullptr), nullptr);
}

// A device context: the window's own (NULL asks for the screen's, which is
// the game window's here); releasing one that was given succeeds.
TEST_F(User32Queries, DeviceContexts) {
  EXPECT_EQ(GetDC(hwnd()), hwnd());
  EXPECT_EQ(GetDC(nullptr), hwnd());
  EXPECT_EQ(GetDC(kOther), nullptr);
  EXPECT_EQ(ReleaseDC(hwnd(), GetDC(hwnd())), 1);
  EXPECT_EQ(ReleaseDC(hwnd(), nullptr), 0);
}

// FindWindow finds the game window by its exact title, or with none given.
TEST_F(User32Queries, FindWindowByTitle) {
  ASSERT_TRUE(SetWindowTextA(hwnd(), "\xD3\xCE\xCF\xB7"));  // "游戏" in GBK
  EXPECT_EQ(FindWindowA(nullptr, nullptr), hwnd());
  EXPECT_EQ(FindWindowA("AnyClass", "\xD3\xCE\xCF\xB7"), hwnd());
  EXPECT_EQ(FindWindowA(nullptr, "\xD3\xCE"), nullptr);
  EXPECT_EQ(FindWindowA(nullptr, ""), nullptr);
  EXPECT_EQ(FindWindowW(nullptr, u"\u6E38\u620F"), hwnd());
  EXPECT_EQ(FindWindowW(nullptr, u"other"), nullptr);
  EXPECT_EQ(GetWindowTextLengthA(hwnd()), 4);  // bytes of the GBK title
  SetLastError(kUnset);
  EXPECT_EQ(GetWindowTextLengthA(kOther), 0);
  EXPECT_EQ(GetLastError(), 1400u);  // ERROR_INVALID_WINDOW_HANDLE
}

TEST_F(User32Queries, WindowRectIsTheOuterFrame) {
  int32_t rect[4] = {};
  ASSERT_TRUE(GetWindowRect(hwnd(), rect));
  EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{100, 50, 740, 531}));
  for (void* bad : {static_cast<void*>(nullptr), kOther}) {
    SetLastError(kUnset);
    EXPECT_FALSE(GetWindowRect(bad, rect));
    EXPECT_EQ(GetLastError(), 1400u);
  }
  SetLastError(kUnset);
  EXPECT_FALSE(GetWindowRect(hwnd(), reinterpret_cast<int32_t*>(8)));
  EXPECT_EQ(GetLastError(), 998u);  // ERROR_NOACCESS
}

// Held keys have the high bit; the keyboard state has 0x80 for each of them
// and 0 for the rest; key codes outside 1..255 are never held.
TEST_F(User32Queries, KeyState) {
  FakeHost::held_keys = {0x41, 0x10};
  EXPECT_EQ(static_cast<uint16_t>(GetKeyState(0x41)), 0x8000u);
  EXPECT_EQ(static_cast<uint16_t>(GetKeyState(0x10)), 0x8000u);
  EXPECT_EQ(GetKeyState(0x42), 0);
  EXPECT_EQ(GetKeyState(0), 0);
  EXPECT_EQ(GetKeyState(256 + 0x41), 0);
  uint8_t keys[256];
  std::memset(keys, 0x55, sizeof keys);
  ASSERT_TRUE(GetKeyboardState(keys));
  for (int vk = 0; vk < 256; ++vk) EXPECT_EQ(keys[vk], vk == 0x41 || vk == 0x10 ? 0x80 : 0) << vk;
  SetLastError(kUnset);
  EXPECT_FALSE(GetKeyboardState(nullptr));
  EXPECT_EQ(GetLastError(), 998u);
}

// System cursors by their IDC_ number; SetCursor answers the one before.
TEST_F(User32Queries, CursorsAndDoubleClickTime) {
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  void* arrow = LoadCursorA(nullptr, reinterpret_cast<const char*>(uintptr_t{32512}));  // IDC_ARROW
  void* hand = LoadCursorA(nullptr, reinterpret_cast<const char*>(uintptr_t{32649}));   // IDC_HAND
  EXPECT_EQ(arrow, reinterpret_cast<void*>(uintptr_t{32512}));
  EXPECT_EQ(hand, reinterpret_cast<void*>(uintptr_t{32649}));
  SetLastError(kUnset);
  EXPECT_EQ(LoadCursorA(nullptr, "MYCURSOR"), nullptr);  // a resource of the program's
  EXPECT_EQ(GetLastError(), 50u);                         // ERROR_NOT_SUPPORTED
  EXPECT_EQ(LoadCursorA(reinterpret_cast<void*>(uintptr_t{0x400000}), reinterpret_cast<const char*>(uintptr_t{32512})),
            nullptr);
  void* before = SetCursor(hand);
  EXPECT_EQ(SetCursor(nullptr), hand);
  EXPECT_EQ(FakeHost::calls.back(), "cursor hidden");  // no cursor: the pointer hides
  EXPECT_EQ(SetCursor(before), nullptr);
}

// Virtual keys to scan codes (type 0) and characters (type 2), as a US
// keyboard maps them; other types and keys give 0.
TEST_F(User32Queries, MapVirtualKey) {
  const struct {
    uint32_t code, type, result;
  } cases[] = {
      {'A', 0, 30}, {'Q', 0, 16}, {'M', 0, 50}, {'1', 0, 2}, {'9', 0, 10}, {'0', 0, 11},
      {0x1B, 0, 1}, {0x0D, 0, 28}, {0x20, 0, 57}, {0x10, 0, 42}, {0x70, 0, 59}, {0x79, 0, 68},
      {0x25, 0, 75}, {0x7A, 0, 0},  // F11: not mapped
      {'A', 2, 'A'}, {'5', 2, '5'}, {0x20, 2, 0x20}, {0x0D, 2, 0x0D}, {0x25, 2, 0},
      {'A', 1, 0}, {30, 3, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(MapVirtualKeyA(c.code, c.type), c.result) << c.code << " " << c.type;
}

// WM_QUIT posted to no window ends the game with its wParam as the code,
// as PostQuitMessage does; DestroyWindow on the game window ends it with 0.
TEST_F(User32Queries, MessagesThatEndTheGame) {
  EXPECT_TRUE(PostMessageW(nullptr, 0x0012, 3, 0));  // WM_QUIT
  SetLastError(kUnset);
  EXPECT_FALSE(PostMessageW(kOther, 0x0010, 0, 0));  // WM_CLOSE to no window
  EXPECT_EQ(GetLastError(), 1400u);
  SetLastError(kUnset);
  EXPECT_FALSE(DestroyWindow(kOther));
  EXPECT_EQ(GetLastError(), 1400u);
  EXPECT_TRUE(DestroyWindow(hwnd()));
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"quit 3", "quit 0"}));
}

// FlashWindow answers whether the window was active; FALSE for invert stops.
TEST_F(User32Queries, FlashWindowAnswersWhetherActive) {
  EXPECT_TRUE(FlashWindow(hwnd(), 1));
  FakeHost::focused = false;
  EXPECT_FALSE(FlashWindow(hwnd(), 0));
  EXPECT_EQ(FakeHost::calls, (std::vector<std::string>{"flash", "flash stop"}));
  SetLastError(kUnset);
  EXPECT_FALSE(FlashWindow(kOther, 1));
  EXPECT_EQ(GetLastError(), 1400u);
}

// CF_TEXT is there while the system clipboard holds text; other formats
// never are.
TEST_F(User32Queries, ClipboardFormats) {
  EXPECT_FALSE(IsClipboardFormatAvailable(1));
  FakeHost::clipboard = "text";
  EXPECT_TRUE(IsClipboardFormatAvailable(1));  // CF_TEXT
  EXPECT_FALSE(IsClipboardFormatAvailable(2));  // CF_BITMAP
  EXPECT_FALSE(IsClipboardFormatAvailable(13));  // CF_UNICODETEXT
}

// SPI_GETWORKAREA: the whole screen; other settings are not offered.
TEST_F(User32Queries, WorkAreaThroughTheWideForm) {
  int32_t rect[4] = {-1, -1, -1, -1};
  ASSERT_TRUE(SystemParametersInfoW(0x30, 0, rect, 0));
  EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{0, 0, 1024, 768}));
  SetLastError(kUnset);
  EXPECT_FALSE(SystemParametersInfoW(0x68, 0, rect, 0));  // SPI_GETSCREENSAVERRUNNING
  EXPECT_EQ(GetLastError(), 50u);
  SetLastError(kUnset);
  EXPECT_FALSE(SystemParametersInfoW(0x30, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), 998u);
}

// GWL_USERDATA through the forms not tested elsewhere: the 32-bit forms
// give the low half of a pointer-sized value, each set answers the value
// before it.
TEST_F(User32Queries, WindowLongForms) {
  constexpr int32_t kUserData = -21;
  SetWindowLongPtrA(hwnd(), kUserData, 0);
  EXPECT_EQ(SetWindowLongW(hwnd(), kUserData, 5), 0);
  EXPECT_EQ(GetWindowLongPtrA(hwnd(), kUserData), 5);
  EXPECT_EQ(SetWindowLongPtrA(hwnd(), kUserData, intptr_t{0x123456789}), 5);
  EXPECT_EQ(GetWindowLongW(hwnd(), kUserData), 0x23456789);
  EXPECT_EQ(GetWindowLongPtrA(hwnd(), kUserData), intptr_t{0x123456789});
  SetLastError(kUnset);
  EXPECT_EQ(GetWindowLongW(hwnd(), 12345), 0);
  EXPECT_EQ(GetLastError(), 1413u);  // ERROR_INVALID_INDEX
  SetLastError(kUnset);
  EXPECT_EQ(SetWindowLongW(kOther, kUserData, 1), 0);
  EXPECT_EQ(GetLastError(), 1400u);
  SetWindowLongPtrA(hwnd(), kUserData, 0);
}

// MONITORINFOEXW: 104 bytes, the device name in UTF-16; plain MONITORINFO
// (40 bytes) too; other sizes fail.
TEST_F(User32Queries, WideMonitorInfo) {
  struct {
    uint32_t size;
    int32_t monitor[4], work[4];
    uint32_t flags;
    char16_t device[32];
  } info{};
  static_assert(sizeof info == 104);
  void* monitor = MonitorFromWindow(hwnd(), 0);
  info.size = sizeof info;
  ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
  EXPECT_EQ(info.monitor[2], 1024);
  EXPECT_EQ(info.work[3], 768);
  EXPECT_EQ(info.flags, 1u);
  EXPECT_EQ(std::u16string(info.device), u"\\\\.\\DISPLAY1");
  info = {};
  info.size = 40;
  ASSERT_TRUE(GetMonitorInfoW(monitor, &info));
  EXPECT_EQ(info.device[0], u'\0');  // nothing beyond the 40 bytes
  info.size = 72;  // the narrow EX size
  EXPECT_FALSE(GetMonitorInfoW(monitor, &info));
  SetLastError(kUnset);
  EXPECT_FALSE(GetMonitorInfoW(kOther, &info));
  EXPECT_EQ(GetLastError(), 1461u);  // ERROR_INVALID_MONITOR_HANDLE
}

}  // namespace
