// user32 against a fake host: system settings and the one window's parent
// and menu.
#include "win32_fake_host.h"

extern "C" {
uint32_t GetCaretBlinkTime();
void* GetParent(void* hwnd);
void* GetMenu(void* hwnd);
void PostQuitMessage(int32_t code);
int32_t MessageBoxA(void* hwnd, const char* text, const char* caption, uint32_t type);
int32_t MessageBoxW(void* hwnd, const char16_t* text, const char16_t* caption, uint32_t type);
}

namespace {

using win32_test::kUnset;

class User32 : public win32_test::Win32Test {};

TEST_F(User32, CaretParentAndMenu) {
  // This is Windows' default caret blink time, in milliseconds.
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  SetLastError(kUnset);
  // For the game window, GetParent sets the error to 0. That lets a caller tell "no parent" apart
  // from a bad handle, which gives 1400.
  EXPECT_EQ(GetParent(hwnd()), nullptr);
  EXPECT_EQ(GetLastError(), 0u);  // a window without a parent
  SetLastError(kUnset);
  EXPECT_EQ(GetParent(reinterpret_cast<void*>(0x99)), nullptr);
  EXPECT_EQ(GetLastError(), 1400u);  // ERROR_INVALID_WINDOW_HANDLE
  SetLastError(kUnset);
  // GetMenu on the game window returns NULL and leaves the last error alone. A NULL window fails
  // with ERROR_INVALID_WINDOW_HANDLE.
  EXPECT_EQ(GetMenu(hwnd()), nullptr);
  EXPECT_EQ(GetLastError(), kUnset);
  EXPECT_EQ(GetMenu(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), 1400u);
}

}  // namespace

extern "C" {
int32_t SetWindowTextW(void* hwnd, const char16_t* text);
int32_t GetWindowTextW(void* hwnd, char16_t* buffer, int32_t size);
int32_t GetWindowTextLengthW(void* hwnd);
intptr_t SendMessageW(void* hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
void* LoadCursorW(void* instance, const char16_t* name);
uint32_t MapVirtualKeyW(uint32_t code, uint32_t type);
}

namespace {

TEST_F(User32, WideFormsOfTheWindowText) {
  using win32_test::FakeHost;
  // The host keeps the title in GBK, so the UTF-16 text is converted on the way in.
  EXPECT_TRUE(SetWindowTextW(hwnd(), u"新标题 A"));
  EXPECT_EQ(FakeHost::title, vx::textbase::gbk("新标题 A"));
  // Lengths count UTF-16 units: three CJK characters, a space and A make 5.
  EXPECT_EQ(GetWindowTextLengthW(hwnd()), 5);
  char16_t buffer[8] = {};
  EXPECT_EQ(GetWindowTextW(hwnd(), buffer, 8), 5);
  EXPECT_EQ(std::u16string(buffer), u"新标题 A");
  // The buffer is filled with 'x' beforehand, so the comparison below proves a NUL was written at
  // index 2.
  char16_t small[3] = {u'x', u'x', u'x'};
  EXPECT_EQ(GetWindowTextW(hwnd(), small, 3), 2);  // cut to fit, with its NUL
  EXPECT_EQ(std::u16string(small), u"新标");
  // The same text operations answer through SendMessageW. WM_SETTEXT gives TRUE. For the one-unit
  // text, both the length and the count copied are 1.
  EXPECT_EQ(SendMessageW(hwnd(), 0x000C, 0, reinterpret_cast<intptr_t>(u"旧")), 1);  // WM_SETTEXT
  EXPECT_EQ(SendMessageW(hwnd(), 0x000E, 0, 0), 1);                                  // WM_GETTEXTLENGTH
  EXPECT_EQ(SendMessageW(hwnd(), 0x000D, 8, reinterpret_cast<intptr_t>(buffer)), 1);  // WM_GETTEXT
  EXPECT_EQ(std::u16string(buffer), u"旧");

  SetLastError(win32_test::kUnset);
  EXPECT_FALSE(SetWindowTextW(reinterpret_cast<void*>(0x99), u"x"));
  EXPECT_EQ(GetLastError(), 1400u);
  // SetLastError is not called before this line. The 1400 left by the line above is replaced, so
  // GetWindowTextW sets ERROR_NOACCESS itself.
  EXPECT_EQ(GetWindowTextW(hwnd(), reinterpret_cast<char16_t*>(16), 8), 0);  // unwritable buffer
  EXPECT_EQ(GetLastError(), 998u);  // ERROR_NOACCESS
  // A resource number given in place of a name comes back unchanged as the cursor handle.
  EXPECT_EQ(LoadCursorW(nullptr, reinterpret_cast<const char16_t*>(uintptr_t{32512})),
            reinterpret_cast<void*>(uintptr_t{32512}));  // IDC_ARROW
  // Type 0 asks for the scan code of a virtual key.
  EXPECT_EQ(MapVirtualKeyW(0x41, 0), 0x1Eu);  // 'A' to its scan code
}

}  // namespace

namespace {

struct Rect {
  int32_t left, top, right, bottom;
};
// This is MONITORINFOEXA: 4 + 16 + 16 + 4 + 32 = 72 bytes, and its first 40 bytes have the layout
// of MONITORINFO.
struct MonitorInfoEx {
  uint32_t size;
  Rect monitor, work;
  uint32_t flags;
  char device[32];
};
struct Point {
  int32_t x, y;
};

}  // namespace

extern "C" {
void* MonitorFromWindow(void* hwnd, uint32_t flags);
void* MonitorFromPoint(Point point, uint32_t flags);
int32_t GetMonitorInfoA(void* monitor, void* info);
int32_t SystemParametersInfoA(uint32_t action, uint32_t parameter, void* value, uint32_t update);
}

namespace {

TEST_F(User32, TheMonitorAndItsWorkArea) {
  // The host has one 1024 by 768 monitor. Windows and points outside it yield that monitor only
  // when the flags ask for a fallback.
  void* monitor = MonitorFromWindow(hwnd(), 0);
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(MonitorFromWindow(reinterpret_cast<void*>(0x99), 0), nullptr);  // MONITOR_DEFAULTTONULL
  EXPECT_EQ(MonitorFromWindow(reinterpret_cast<void*>(0x99), 2), monitor);  // MONITOR_DEFAULTTONEAREST
  EXPECT_EQ(MonitorFromPoint({10, 10}, 0), monitor);
  EXPECT_EQ(MonitorFromPoint({5000, 10}, 0), nullptr);
  EXPECT_EQ(MonitorFromPoint({5000, 10}, 1), monitor);  // MONITOR_DEFAULTTOPRIMARY

  MonitorInfoEx info{};
  info.size = sizeof info;  // 72: MONITORINFOEXA
  EXPECT_TRUE(GetMonitorInfoA(monitor, &info));
  EXPECT_EQ(info.monitor.right, 1024);
  EXPECT_EQ(info.work.bottom, 768);
  EXPECT_EQ(info.flags, 1u);  // MONITORINFOF_PRIMARY
  EXPECT_STREQ(info.device, "\\\\.\\DISPLAY1");
  // A size of 41 matches neither the 40 bytes of MONITORINFO nor the 72 of the extended form, so
  // it is refused.
  info.size = 41;
  EXPECT_FALSE(GetMonitorInfoA(monitor, &info));
  info.size = 40;
  SetLastError(win32_test::kUnset);
  EXPECT_FALSE(GetMonitorInfoA(reinterpret_cast<void*>(0x99), &info));
  EXPECT_EQ(GetLastError(), 1461u);  // ERROR_INVALID_MONITOR_HANDLE

  Rect work{};
  // The work area reported here has the same 1024 by 768 extent that GetMonitorInfoA gives. A
  // pointer that cannot be written makes the call fail.
  EXPECT_TRUE(SystemParametersInfoA(0x30, 0, &work, 0));  // SPI_GETWORKAREA
  EXPECT_EQ(work.right, 1024);
  EXPECT_EQ(work.bottom, 768);
  EXPECT_FALSE(SystemParametersInfoA(0x30, 0, reinterpret_cast<void*>(16), 0));
}

// The code reaches the engine, which ends the frame loop and exits with it.
TEST_F(User32, PostQuitMessageCarriesItsCode) {
  // Each code is passed on unchanged and in call order, negative ones included.
  for (int32_t code : {0, 7, -1}) PostQuitMessage(code);
  EXPECT_EQ(win32_test::FakeHost::calls, (std::vector<std::string>{"quit 0", "quit 7", "quit -1"}));
}

// A MessageBox type's low four bits choose the buttons and the next four
// the icon; the host gets their meaning. Unknown values give OK and no icon;
// other bits (default button, modality) change neither. A NULL caption is
// "Error", as on Windows.
TEST_F(User32, MessageBoxTypesDecode) {
  using vx::compat::win32::HostButtons;
  using vx::compat::win32::HostIcon;
  // Both the expected return value and the expected host call are built from these enum values.
  const struct {
    uint32_t type;
    HostButtons buttons;
    HostIcon icon;
  } cases[] = {
      {0x00, HostButtons::ok, HostIcon::none},
      {0x01, HostButtons::ok_cancel, HostIcon::none},
      {0x12, HostButtons::abort_retry_ignore, HostIcon::error},            // MB_ICONHAND
      {0x23, HostButtons::yes_no_cancel, HostIcon::question},              // MB_ICONQUESTION
      {0x34, HostButtons::yes_no, HostIcon::warning},                      // MB_ICONEXCLAMATION
      {0x45, HostButtons::retry_cancel, HostIcon::information},            // MB_ICONASTERISK
      {0x06, HostButtons::ok, HostIcon::none},                             // MB_CANCELTRYCONTINUE: not offered
      {0x50, HostButtons::ok, HostIcon::none},                             // MB_USERICON
      {0x40124, HostButtons::yes_no, HostIcon::question},                  // + MB_DEFBUTTON2, MB_SYSTEMMODAL, MB_TOPMOST
  };
  for (const auto& c : cases) {
    win32_test::FakeHost::calls.clear();
    // The expected result is the buttons' enum value plus one. The host receives text|caption
    // followed by the buttons and the icon as numbers, with the NULL caption already turned into
    // Error.
    EXPECT_EQ(MessageBoxA(nullptr, "text", nullptr, c.type), static_cast<int32_t>(c.buttons) + 1) << c.type;
    EXPECT_EQ(win32_test::FakeHost::calls,
              (std::vector<std::string>{"box text|Error " + std::to_string(static_cast<int>(c.buttons)) + " " +
                                        std::to_string(static_cast<int>(c.icon))}))
        << c.type;
  }
  win32_test::FakeHost::calls.clear();
  // 0x30 is MB_ICONEXCLAMATION, which gives icon 3 as in case 0x34. The text and caption arrive
  // converted from UTF-16.
  MessageBoxW(hwnd(), u"\u4F60\u597D", u"T", 0x30);
  EXPECT_EQ(win32_test::FakeHost::calls, (std::vector<std::string>{"box \xC4\xE3\xBA\xC3|T 0 3"}));
}

}  // namespace
