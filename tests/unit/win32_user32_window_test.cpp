// user32 on the game window against a fake host: styles read from and
// written to the window, placement and show state, frame metrics, the
// pointer, opacity, attention requests and the input method's commands.
#include <cstring>

#include "win32_fake_host.h"

namespace {

// Equality compares all 16 bytes with memcmp, so every edge must match; the four int32 fields
// leave no padding to compare.
struct Rect {
  int32_t left, top, right, bottom;
  bool operator==(const Rect& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
};
// Same field order as WINDOWPLACEMENT: length, flags, show command, minimized position, maximized
// position, then the normal rectangle. GetWindowPlacement fills length with sizeof(Placement).
struct Placement {
  uint32_t length, flags, show;
  int32_t min_x, min_y, max_x, max_y;
  Rect normal;
};
// Same field order as CURSORINFO; the caller puts the struct's size in the first field before
// GetCursorInfo reads the rest.
struct CursorInfo {
  uint32_t size, flags;
  void* cursor;
  int32_t x, y;
};
// Same field order as FLASHWINFO: size, window, FLASHW_ flags, flash count and timeout.
struct FlashInfo {
  uint32_t size;
  void* hwnd;
  uint32_t flags, count, timeout;
};

}  // namespace

extern "C" {
// These declarations use the structs above as parameter types, so they must come after those
// structs.
int32_t GetWindowLongA(void* hwnd, int32_t index);
int32_t SetWindowLongA(void* hwnd, int32_t index, int32_t value);
intptr_t GetWindowLongPtrW(void* hwnd, int32_t index);
intptr_t SetWindowLongPtrW(void* hwnd, int32_t index, intptr_t value);
int32_t GetWindowPlacement(void* hwnd, Placement* placement);
int32_t SetWindowPlacement(void* hwnd, const Placement* placement);
int32_t IsZoomed(void* hwnd);
int32_t IsIconic(void* hwnd);
int32_t ShowWindow(void* hwnd, int32_t command);
int32_t SetWindowPos(void* hwnd, void* after, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t flags);
int32_t AdjustWindowRect(Rect* rect, uint32_t style, int32_t menu);
int32_t AdjustWindowRectEx(Rect* rect, uint32_t style, int32_t menu, uint32_t ex_style);
int32_t GetCursorInfo(CursorInfo* info);
int32_t ShowCursor(int32_t show);
int32_t ClipCursor(const Rect* rect);
int32_t GetClipCursor(Rect* rect);
int32_t SetLayeredWindowAttributes(void* hwnd, uint32_t key, uint8_t alpha, uint32_t flags);
int32_t GetLayeredWindowAttributes(void* hwnd, uint32_t* key, uint8_t* alpha, uint32_t* flags);
int32_t FlashWindowEx(const FlashInfo* info);
intptr_t SendMessageA(void* hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t SendMessageW(void* hwnd, uint32_t message, uintptr_t wparam, intptr_t lparam);
}

namespace {

using win32_test::FakeHost;
using win32_test::kUnset;

// GWL_ indexes are negative, as in the Windows headers; zero and positive indexes would address
// extra window bytes.
constexpr int32_t kGwlStyle = -16, kGwlExStyle = -20, kGwlUserData = -21;
constexpr uint32_t kWsPopup = 0x80000000, kWsVisible = 0x10000000, kWsCaption = 0x00C00000, kWsBorder = 0x00800000,
                   kWsSysMenu = 0x00080000, kWsThickFrame = 0x00040000, kWsMinimizeBox = 0x00020000,
                   kWsMaximizeBox = 0x00010000, kWsMaximize = 0x01000000, kWsMinimize = 0x20000000;
// WS_OVERLAPPED is 0, so this is 0x00CF0000, the full WS_OVERLAPPEDWINDOW.
constexpr uint32_t kWsOverlappedWindow = kWsCaption | kWsSysMenu | kWsThickFrame | kWsMinimizeBox | kWsMaximizeBox;
constexpr uint32_t kExTopmost = 0x8, kExToolWindow = 0x80, kExWindowEdge = 0x100, kExClientEdge = 0x200,
                   kExLayered = 0x80000;

class User32Window : public win32_test::Win32Test {};

// The default window has a caption, no thick frame or maximize box, is visible and has
// WS_EX_WINDOWEDGE but not topmost.
TEST_F(User32Window, StyleReadsWhatTheWindowIs) {
  uint32_t style = static_cast<uint32_t>(GetWindowLongA(hwnd(), kGwlStyle));
  EXPECT_EQ(style & kWsCaption, kWsCaption);
  EXPECT_EQ(style & (kWsThickFrame | kWsMaximizeBox | kWsPopup | kWsMaximize | kWsMinimize), 0u);
  EXPECT_TRUE(style & kWsVisible);
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(hwnd(), kGwlExStyle)) & (kExTopmost | kExWindowEdge), kExWindowEdge);

  // The style is built from the host's state when read, so changing the flags changes what
  // GetWindowLongPtrW reports.
  FakeHost::state.resizable = FakeHost::state.maximized = FakeHost::state.topmost = true;
  style = static_cast<uint32_t>(GetWindowLongPtrW(hwnd(), kGwlStyle));
  EXPECT_EQ(style & (kWsThickFrame | kWsMaximizeBox | kWsMaximize), kWsThickFrame | kWsMaximizeBox | kWsMaximize);
  EXPECT_TRUE(GetWindowLongA(hwnd(), kGwlExStyle) & kExTopmost);
  EXPECT_TRUE(IsZoomed(hwnd()));
  EXPECT_FALSE(IsIconic(hwnd()));
}

TEST_F(User32Window, SettingStylesChangesTheWindow) {
  const uint32_t before = static_cast<uint32_t>(GetWindowLongA(hwnd(), kGwlStyle));
  // SetWindowLongA answers the style before the change; WS_OVERLAPPEDWINDOW turns on both the
  // caption and the resizable frame.
  EXPECT_EQ(static_cast<uint32_t>(SetWindowLongA(hwnd(), kGwlStyle, static_cast<int32_t>(kWsOverlappedWindow | kWsVisible))), before);
  EXPECT_TRUE(FakeHost::state.caption);
  EXPECT_TRUE(FakeHost::state.resizable);
  EXPECT_EQ(static_cast<uint32_t>(GetWindowLongA(hwnd(), kGwlStyle)) & kWsOverlappedWindow, kWsOverlappedWindow);

  SetWindowLongA(hwnd(), kGwlStyle, static_cast<int32_t>(kWsPopup | kWsVisible));  // no frame at all
  EXPECT_FALSE(FakeHost::state.caption);
  EXPECT_FALSE(FakeHost::state.resizable);
  const uint32_t popup = static_cast<uint32_t>(GetWindowLongA(hwnd(), kGwlStyle));
  EXPECT_EQ(popup & (kWsPopup | kWsCaption | kWsThickFrame), kWsPopup);
  EXPECT_EQ(popup & kWsSysMenu, 0u);  // the bits the window does not show read back as set

  SetWindowLongPtrW(hwnd(), kGwlExStyle, kExTopmost);
  EXPECT_TRUE(FakeHost::state.topmost);
  SetWindowPos(hwnd(), reinterpret_cast<void*>(intptr_t{-2}), 0, 0, 0, 0, 0x3);  // HWND_NOTOPMOST, no move or size
  EXPECT_FALSE(FakeHost::state.topmost);
  // 0x7 adds SWP_NOZORDER (0x4) to SWP_NOSIZE | SWP_NOMOVE, so HWND_TOPMOST (-1) is ignored and
  // the window stays non-topmost.
  SetWindowPos(hwnd(), reinterpret_cast<void*>(intptr_t{-1}), 0, 0, 0, 0, 0x7);  // SWP_NOZORDER keeps the order
  EXPECT_FALSE(FakeHost::state.topmost);
  // Puts back a captioned, non-resizable style, like the one StyleReadsWhatTheWindowIs expects at
  // the start.
  SetWindowLongA(hwnd(), kGwlStyle, static_cast<int32_t>(kWsCaption | kWsSysMenu | kWsMinimizeBox | kWsVisible));
}

TEST_F(User32Window, OtherIndexesAndHandles) {
  struct Case {
    int32_t index;
    int32_t value_read;
    uint32_t error;
  };
  // kUnset as the error means the call must leave the last error untouched; 5 is
  // ERROR_ACCESS_DENIED.
  const Case cases[] = {
      {-12, 0, kUnset},  // GWL_ID
      {-8, 0, kUnset},   // GWL_HWNDPARENT
      {-4, 0, 5},        // GWL_WNDPROC: the engine's own
      {0, 0, 1413},      // no extra window bytes: ERROR_INVALID_INDEX
      {4, 0, 1413},
      {-30, 0, 1413},
  };
  for (const Case& c : cases) {
    SetLastError(kUnset);
    EXPECT_EQ(GetWindowLongA(hwnd(), c.index), c.value_read) << c.index;
    EXPECT_EQ(GetLastError(), c.error) << c.index;
  }
  EXPECT_NE(GetWindowLongPtrW(hwnd(), -6), 0);  // GWL_HINSTANCE: the program's module

  // Clearing first makes the next set answer 0 whatever an earlier test left in GWL_USERDATA.
  SetWindowLongPtrW(hwnd(), kGwlUserData, 0);
  EXPECT_EQ(SetWindowLongPtrW(hwnd(), kGwlUserData, intptr_t{0x123456789}), 0);
  EXPECT_EQ(GetWindowLongPtrW(hwnd(), kGwlUserData), intptr_t{0x123456789});
  SetLastError(kUnset);
  EXPECT_EQ(SetWindowLongA(hwnd(), -4, 1234), 0);
  EXPECT_EQ(GetLastError(), 5u);

  void* other = reinterpret_cast<void*>(0x99);
  SetLastError(kUnset);
  EXPECT_EQ(GetWindowLongA(other, kGwlStyle), 0);
  EXPECT_EQ(GetLastError(), 1400u);
  // A null handle is refused, and the frame keeps its caption.
  EXPECT_EQ(SetWindowLongA(nullptr, kGwlStyle, 0), 0);
  EXPECT_TRUE(FakeHost::state.caption);  // nothing changed
  EXPECT_FALSE(IsZoomed(other));
}

// Until SetWindowPlacement runs, the normal rectangle is the outer frame GetWindowRect reports,
// and -1 for min_x means no minimized position.
TEST_F(User32Window, PlacementAndShowCommands) {
  Placement p{};
  ASSERT_TRUE(GetWindowPlacement(hwnd(), &p));
  EXPECT_EQ(p.length, sizeof(Placement));
  EXPECT_EQ(p.show, 1u);  // SW_SHOWNORMAL
  EXPECT_EQ(p.min_x, -1);
  EXPECT_EQ(p.normal, (Rect{100, 50, 740, 531}));

  p.normal = {10, 20, 410, 320};
  p.show = 3;  // SW_SHOWMAXIMIZED
  ASSERT_TRUE(SetWindowPlacement(hwnd(), &p));
  // The host gets width and height from the rectangle: 410-10 = 400 and 320-20 = 300.
  EXPECT_EQ(FakeHost::calls.back(), "move 10,20 400x300");
  EXPECT_TRUE(IsZoomed(hwnd()));
  ASSERT_TRUE(GetWindowPlacement(hwnd(), &p));
  EXPECT_EQ(p.show, 3u);

  struct Case {
    int32_t command;
    bool maximized, minimized;
  };
  // Order matters: 6 minimizes, 9 restores, 3 maximizes, 5 (SW_SHOW) keeps the maximized state, 1
  // restores, 2 minimizes, and 0 (SW_HIDE) keeps it minimized.
  const Case cases[] = {{6, false, true}, {9, false, false}, {3, true, false}, {5, true, false}, {1, false, false},
                        {2, false, true}, {0, false, true}};  // SW_SHOW and SW_HIDE keep the state
  for (const Case& c : cases) {
    EXPECT_TRUE(ShowWindow(hwnd(), c.command));
    EXPECT_EQ(IsZoomed(hwnd()) != 0, c.maximized) << c.command;
    EXPECT_EQ(IsIconic(hwnd()) != 0, c.minimized) << c.command;
  }
  SetLastError(kUnset);
  EXPECT_FALSE(SetWindowPlacement(hwnd(), nullptr));
  EXPECT_EQ(GetLastError(), 998u);
  EXPECT_FALSE(GetWindowPlacement(reinterpret_cast<void*>(0x99), &p));
  EXPECT_EQ(GetLastError(), 1400u);
}

// Each frame part grows the client rectangle: a thick frame adds 8 per side, a fixed border 3,
// WS_BORDER alone 1, a thick frame on a popup 7, and WS_EX_CLIENTEDGE 2 more. A caption adds 23
// above the border (8+23 = 31), a tool-window caption 16 (3+16 = 19), and a menu 20 more (31+20 =
// 51).
TEST_F(User32Window, AdjustWindowRectUsesWindowsFrameMetrics) {
  struct Case {
    uint32_t style, ex_style;
    bool menu;
    Rect expected;  // for a client area of 0,0 - 640,480
  };
  const Case cases[] = {
      {kWsOverlappedWindow, 0, false, {-8, -31, 648, 488}},
      {kWsOverlappedWindow, 0, true, {-8, -51, 648, 488}},
      {kWsCaption | kWsSysMenu, 0, false, {-3, -26, 643, 483}},
      {kWsPopup, 0, false, {0, 0, 640, 480}},
      {kWsPopup | kWsBorder, 0, false, {-1, -1, 641, 481}},
      {kWsPopup | kWsThickFrame, 0, false, {-7, -7, 647, 487}},
      {kWsOverlappedWindow, kExClientEdge, false, {-10, -33, 650, 490}},
      {kWsCaption, kExToolWindow, false, {-3, -19, 643, 483}},
  };
  for (const Case& c : cases) {
    Rect r{0, 0, 640, 480};
    EXPECT_TRUE(AdjustWindowRectEx(&r, c.style, c.menu, c.ex_style));
    EXPECT_EQ(r, c.expected) << std::hex << c.style << " " << c.ex_style << " " << c.menu;
  }
  Rect r{100, 100, 200, 150};
  // Same as the Ex form with no extended style: 3 on each side and 3+23 = 26 on top, so 100,100
  // becomes 97,74.
  EXPECT_TRUE(AdjustWindowRect(&r, kWsCaption | kWsSysMenu, false));
  EXPECT_EQ(r, (Rect{97, 74, 203, 153}));
  SetLastError(kUnset);
  EXPECT_FALSE(AdjustWindowRect(nullptr, kWsCaption, false));
  EXPECT_EQ(GetLastError(), 998u);
}

TEST_F(User32Window, CursorInfoAndConfinement) {
  // The size field is set before the call. The cursor 32512 that comes back is IDC_ARROW's number,
  // and 300,200 is the host's pointer position.
  CursorInfo info{sizeof(CursorInfo)};
  ASSERT_TRUE(GetCursorInfo(&info));
  EXPECT_EQ(info.flags, 1u);  // CURSOR_SHOWING
  EXPECT_EQ(info.cursor, reinterpret_cast<void*>(32512));
  EXPECT_EQ(info.x, 300);
  EXPECT_EQ(info.y, 200);
  ShowCursor(false);
  ASSERT_TRUE(GetCursorInfo(&info));
  EXPECT_EQ(info.flags, 0u);
  // Showing the pointer again returns it to its state before the next checks.
  ShowCursor(true);
  SetLastError(kUnset);
  EXPECT_FALSE(GetCursorInfo(nullptr));
  EXPECT_EQ(GetLastError(), 998u);

  // ClipCursor hands the rectangle to the host unchanged, and GetClipCursor reads back the same
  // rectangle. After a release, it reads back the whole 1024x768 screen.
  const Rect clip{120, 80, 400, 300};
  EXPECT_TRUE(ClipCursor(&clip));
  EXPECT_EQ(FakeHost::calls.back(), "confine 120,80,400,300");
  Rect got{};
  EXPECT_TRUE(GetClipCursor(&got));
  EXPECT_EQ(got, clip);
  EXPECT_TRUE(ClipCursor(nullptr));
  EXPECT_EQ(FakeHost::calls.back(), "release");
  EXPECT_TRUE(GetClipCursor(&got));
  EXPECT_EQ(got, (Rect{0, 0, 1024, 768}));
  // An unreadable rectangle fails; this test does not check an error code for it.
  EXPECT_FALSE(ClipCursor(reinterpret_cast<const Rect*>(8)));
}

TEST_F(User32Window, LayeredWindowOpacity) {
  SetLastError(kUnset);
  // Without WS_EX_LAYERED the call fails with 87 (ERROR_INVALID_PARAMETER).
  EXPECT_FALSE(SetLayeredWindowAttributes(hwnd(), 0, 128, 2));  // not layered yet
  EXPECT_EQ(GetLastError(), 87u);

  SetWindowLongA(hwnd(), kGwlExStyle, static_cast<int32_t>(kExLayered));
  EXPECT_TRUE(GetWindowLongA(hwnd(), kGwlExStyle) & kExLayered);
  EXPECT_FALSE(GetLayeredWindowAttributes(hwnd(), nullptr, nullptr, nullptr));  // nothing set yet
  EXPECT_TRUE(SetLayeredWindowAttributes(hwnd(), 0x00FF00FF, 51, 2));  // LWA_ALPHA
  // Opacity is alpha over 255: 51/255 = 0.2.
  EXPECT_FLOAT_EQ(FakeHost::state.opacity, 0.2f);
  uint32_t key = 0, flags = 0;
  uint8_t alpha = 0;
  EXPECT_TRUE(GetLayeredWindowAttributes(hwnd(), &key, &alpha, &flags));
  EXPECT_EQ(key, 0x00FF00FFu);
  EXPECT_EQ(alpha, 51);
  EXPECT_EQ(flags, 2u);
  // Without LWA_ALPHA (2) the alpha is ignored and the window is fully opaque; flag 8 is refused.
  EXPECT_TRUE(SetLayeredWindowAttributes(hwnd(), 0, 51, 1));  // a colour key only: opaque
  EXPECT_FLOAT_EQ(FakeHost::state.opacity, 1.0f);
  EXPECT_FALSE(SetLayeredWindowAttributes(hwnd(), 0, 51, 8));
  EXPECT_TRUE(SetLayeredWindowAttributes(hwnd(), 0, 0, 2));
  EXPECT_FLOAT_EQ(FakeHost::state.opacity, 0.0f);

  SetWindowLongA(hwnd(), kGwlExStyle, 0);  // no longer layered
  // Dropping WS_EX_LAYERED resets the opacity to 1.0, and later calls fail as at the start.
  EXPECT_FLOAT_EQ(FakeHost::state.opacity, 1.0f);
  EXPECT_FALSE(SetLayeredWindowAttributes(hwnd(), 0, 128, 2));
}

TEST_F(User32Window, FlashWindowEx) {
  // The result is whether the window was active, and the window is focused here. FLASHW_TIMERNOFG
  // becomes "flash until focused", FLASHW_ALL alone "flash", and 0 "stop".
  FlashInfo info{sizeof(FlashInfo), hwnd(), 3 | 0xC, 0, 0};  // FLASHW_ALL | FLASHW_TIMERNOFG
  EXPECT_TRUE(FlashWindowEx(&info));  // the window was active
  EXPECT_EQ(FakeHost::calls.back(), "flash until focused");
  info.flags = 3;
  FlashWindowEx(&info);
  EXPECT_EQ(FakeHost::calls.back(), "flash");
  info.flags = 0;  // FLASHW_STOP
  FlashWindowEx(&info);
  EXPECT_EQ(FakeHost::calls.back(), "flash stop");

  // Each call below fails before anything reaches the host, so the call log stays empty. 87 is for
  // a wrong size and 1400 for another handle.
  FakeHost::calls.clear();
  SetLastError(kUnset);
  info.size = 20;
  EXPECT_FALSE(FlashWindowEx(&info));
  EXPECT_EQ(GetLastError(), 87u);
  info = {sizeof(FlashInfo), reinterpret_cast<void*>(0x99), 3, 0, 0};
  EXPECT_FALSE(FlashWindowEx(&info));
  EXPECT_EQ(GetLastError(), 1400u);
  EXPECT_FALSE(FlashWindowEx(nullptr));
  EXPECT_TRUE(FakeHost::calls.empty());
}

TEST_F(User32Window, ImeControlMessagesReachTheInputMethod) {
  constexpr uint32_t kWmImeControl = 0x283;
  // These are the IMC_ commands carried in wParam of WM_IME_CONTROL. The open state set through
  // SendMessageA reads back the same through either form.
  constexpr uintptr_t kGetOpen = 5, kSetOpen = 6, kSetCompositionWindow = 0xC;
  EXPECT_EQ(SendMessageA(hwnd(), kWmImeControl, kSetOpen, 0), 0);
  EXPECT_EQ(FakeHost::calls.back(), "text input off");
  EXPECT_EQ(SendMessageW(hwnd(), kWmImeControl, kGetOpen, 0), 0);
  EXPECT_EQ(SendMessageA(hwnd(), kWmImeControl, kSetOpen, 1), 0);
  EXPECT_EQ(FakeHost::calls.back(), "text input on");
  EXPECT_EQ(SendMessageA(hwnd(), kWmImeControl, kGetOpen, 0), 1);

  // Same field order as COMPOSITIONFORM. With CFS_POINT only x and y are used, and they reach the
  // host as the caret position.
  struct {
    uint32_t style;
    int32_t x, y, left, top, right, bottom;
  } form{2, 40, 60, 0, 0, 0, 0};  // CFS_POINT
  EXPECT_EQ(SendMessageA(hwnd(), kWmImeControl, kSetCompositionWindow, reinterpret_cast<intptr_t>(&form)), 0);
  EXPECT_EQ(FakeHost::calls.back(), "caret 40,60");
  // A form pointer that cannot be read gives a nonzero result.
  EXPECT_NE(SendMessageA(hwnd(), kWmImeControl, kSetCompositionWindow, 8), 0);  // unreadable form
}

}  // namespace
