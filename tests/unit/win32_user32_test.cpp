// user32 against a fake host: system settings and the one window's parent
// and menu.
#include "win32_fake_host.h"

extern "C" {
uint32_t GetCaretBlinkTime();
void* GetParent(void* hwnd);
void* GetMenu(void* hwnd);
}

namespace {

using win32_test::kUnset;

class User32 : public win32_test::Win32Test {};

TEST_F(User32, CaretParentAndMenu) {
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  SetLastError(kUnset);
  EXPECT_EQ(GetParent(hwnd()), nullptr);
  EXPECT_EQ(GetLastError(), 0u);  // a window without a parent
  SetLastError(kUnset);
  EXPECT_EQ(GetParent(reinterpret_cast<void*>(0x99)), nullptr);
  EXPECT_EQ(GetLastError(), 1400u);  // ERROR_INVALID_WINDOW_HANDLE
  SetLastError(kUnset);
  EXPECT_EQ(GetMenu(hwnd()), nullptr);
  EXPECT_EQ(GetLastError(), kUnset);
  EXPECT_EQ(GetMenu(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), 1400u);
}

}  // namespace
