// winmm against a fake host: the timer's capabilities and the output
// devices.
#include <string>

#include "win32_fake_host.h"

extern "C" {
uint32_t timeGetDevCaps(void* caps, uint32_t size);
uint32_t waveOutGetNumDevs();
uint32_t timeBeginPeriod(uint32_t period);
uint32_t timeEndPeriod(uint32_t period);
int32_t mciGetErrorStringA(uint32_t code, char* buffer, uint32_t size);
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

// Periods inside the timer's range are granted; 0 and beyond it give
// TIMERR_NOCANDO.
TEST_F(Winmm, TimerPeriods) {
  const struct {
    uint32_t period, result;
  } cases[] = {{1, 0}, {15, 0}, {1000000, 0}, {0, 97}, {1000001, 97}};
  for (const auto& c : cases) {
    EXPECT_EQ(timeBeginPeriod(c.period), c.result) << c.period;
    EXPECT_EQ(timeEndPeriod(c.period), c.result) << c.period;
  }
}

// The text of success, cut to the buffer with its NUL; no room is a failure.
TEST_F(Winmm, MciErrorText) {
  char buffer[64];
  ASSERT_TRUE(mciGetErrorStringA(0, buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "The specified command was carried out.");
  ASSERT_TRUE(mciGetErrorStringA(0, buffer, 4));
  EXPECT_STREQ(buffer, "The");
  ASSERT_TRUE(mciGetErrorStringA(277, buffer, sizeof buffer));  // MCIERR_INTERNAL
  EXPECT_NE(std::string(buffer), "");
  EXPECT_FALSE(mciGetErrorStringA(0, buffer, 0));
  EXPECT_FALSE(mciGetErrorStringA(0, nullptr, 10));
}

}  // namespace
