// winmm against a fake host: the timer's capabilities and the output
// devices.
#include "win32_fake_host.h"

extern "C" {
uint32_t timeGetDevCaps(void* caps, uint32_t size);
uint32_t waveOutGetNumDevs();
}

namespace {

class Winmm : public win32_test::Win32Test {};

TEST_F(Winmm, TimerCapabilities) {
  uint32_t caps[2] = {0, 0};
  EXPECT_EQ(timeGetDevCaps(caps, sizeof caps), 0u);  // TIMERR_NOERROR
  EXPECT_EQ(caps[0], 1u);
  EXPECT_EQ(caps[1], 1000000u);
  struct Case {
    void* caps;
    uint32_t size;
  } bad[] = {{nullptr, 8}, {caps, 0}, {caps, 4}, {reinterpret_cast<void*>(16), 8}};
  for (const Case& c : bad) EXPECT_EQ(timeGetDevCaps(c.caps, c.size), 97u) << c.size;  // TIMERR_NOCANDO
  EXPECT_EQ(waveOutGetNumDevs(), 1u);
}

}  // namespace
