// dwmapi against a fake host: composition is on, attributes of the game
// window are taken.
#include "win32_fake_host.h"

extern "C" {
// The library's exports are declared here with C linkage, so the test calls them directly with
// plain integer and pointer types in place of Windows headers.
int32_t DwmIsCompositionEnabled(int32_t* enabled);
int32_t DwmSetWindowAttribute(void* hwnd, uint32_t attribute, const void* value, uint32_t size);
}

namespace {

class Dwmapi : public win32_test::Win32Test {};

// hwnd() is the fake host's window, and 0x99 is some other handle. For the value pointer, 16 is
// non-null but is expected to get the same E_INVALIDARG as nullptr, so the library must check the
// memory and not only test for null.
TEST_F(Dwmapi, CompositionAndAttributes) {
  int32_t enabled = 0;
  EXPECT_EQ(DwmIsCompositionEnabled(&enabled), 0);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(DwmIsCompositionEnabled(nullptr), static_cast<int32_t>(0x80070057));  // E_INVALIDARG

  int32_t dark = 1;
  EXPECT_EQ(DwmSetWindowAttribute(hwnd(), 20, &dark, sizeof dark), 0);  // DWMWA_USE_IMMERSIVE_DARK_MODE
  EXPECT_EQ(DwmSetWindowAttribute(reinterpret_cast<void*>(0x99), 20, &dark, sizeof dark),
            static_cast<int32_t>(0x80070006));  // E_HANDLE
  EXPECT_EQ(DwmSetWindowAttribute(hwnd(), 20, nullptr, 4), static_cast<int32_t>(0x80070057));
  EXPECT_EQ(DwmSetWindowAttribute(hwnd(), 20, reinterpret_cast<void*>(16), 4), static_cast<int32_t>(0x80070057));
}

}  // namespace
