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
int32_t sndPlaySoundA(const char* name, uint32_t flags);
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

// sndPlaySoundA takes PlaySoundA's low flags: SND_ASYNC plays on, SND_LOOP
// repeats, SND_NOSTOP refuses while a sound plays, SND_MEMORY is not offered,
// NULL stops; a file that does not open is FALSE.
TEST_F(Winmm, SndPlaySound) {
  using win32_test::FakeHost;
  EXPECT_TRUE(sndPlaySoundA("a.wav", 0x1));         // SND_ASYNC
  EXPECT_FALSE(sndPlaySoundA("a.wav", 0x1 | 0x10));  // SND_NOSTOP while it plays
  EXPECT_TRUE(sndPlaySoundA("a.wav", 0x8 | 0x1));   // SND_LOOP: the one before stops
  EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
  EXPECT_EQ(FakeHost::playing, 0u);
  EXPECT_FALSE(sndPlaySoundA("b.wav", 0x1));
  EXPECT_FALSE(sndPlaySoundA("a.wav", 0x4));  // SND_MEMORY
  EXPECT_EQ(FakeHost::calls,
            (std::vector<std::string>{"sound open a.wav", "sound once", "sound play", "sound close", "sound open a.wav",
                                      "sound loop", "sound play", "sound close", "sound open b.wav"}));
}

}  // namespace
