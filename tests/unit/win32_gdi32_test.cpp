// gdi32 against a fake host: flushing, stock objects, device capabilities.
#include "win32_fake_host.h"

extern "C" {
int32_t GdiFlush();
void* GetStockObject(int32_t index);
int32_t GetDeviceCaps(void* dc, int32_t index);
}

namespace {

using win32_test::kUnset;

class Gdi32 : public win32_test::Win32Test {};

TEST_F(Gdi32, FlushStockObjectsAndCaps) {
  // The last error is set first, so the check after the loop shows that none of these calls
  // changed it, not even the failing lookups with 9, 20, -1 and 1000.
  SetLastError(kUnset);
  EXPECT_TRUE(GdiFlush());
  // Every index from 0 to 19 except 9 must give a non-null handle, and the same one on each call.
  for (int i = 0; i < 20; ++i) {
    if (i == 9) continue;
    EXPECT_NE(GetStockObject(i), nullptr) << i;
    EXPECT_EQ(GetStockObject(i), GetStockObject(i)) << i;
  }
  EXPECT_NE(GetStockObject(0), GetStockObject(4));  // WHITE_BRUSH, BLACK_BRUSH
  for (int bad : {9, 20, -1, 1000}) EXPECT_EQ(GetStockObject(bad), nullptr) << bad;
  EXPECT_EQ(GetLastError(), kUnset);
  EXPECT_EQ(GetDeviceCaps(hwnd(), 88), 96);  // LOGPIXELSX
  // These match the fake host's screen_size of 1024x768.
  EXPECT_EQ(GetDeviceCaps(hwnd(), 8), 1024);  // HORZRES
  EXPECT_EQ(GetDeviceCaps(hwnd(), 10), 768);  // VERTRES
}

}  // namespace
