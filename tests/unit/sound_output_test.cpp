// The outputs the mixer plays through, and opening the sound system. SDL's
// dummy driver stands in for a device.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/audio_output.h"
#include "sound/sound_system.h"

namespace {

// Waits (up to two seconds) until the output has pulled some frames.
bool pulls(const std::atomic<int>& frames) {
  for (int i = 0; i < 200 && frames == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return frames > 0;
}

}  // namespace

TEST(SoundOutput, OutputsPullUntilTheyAreDestroyed) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  for (bool device : {false, true}) {
    SCOPED_TRACE(device ? "device" : "null");
    std::atomic<int> frames{0};
    auto render = [&](float* stereo, int n) {
      for (int i = 0; i < 2 * n; ++i) stereo[i] = 0.0f;
      frames += n;
    };
    auto output = device ? vx::platform::open_device_output(44100, 512, render) : vx::platform::open_null_output(44100, 512, render);
    ASSERT_NE(output, nullptr);
    EXPECT_TRUE(pulls(frames));
    output.reset();
    int after = frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(frames, after);
  }
}

TEST(SoundOutput, SoundSystemOpensOnce) {
  vx::sound::SoundSystem unopened;
  EXPECT_EQ(unopened.mixer(), nullptr);
  EXPECT_FALSE(unopened.init(3, 44100));  // no such device
  EXPECT_FALSE(unopened.init(0, 0));
  EXPECT_EQ(unopened.mixer(), nullptr);

  vx::sound::SoundSystem system;
  ASSERT_TRUE(system.init(0, 44100));  // the null output
  ASSERT_NE(system.mixer(), nullptr);
  EXPECT_EQ(system.mixer()->rate(), 44100);
  EXPECT_FALSE(system.init(-1, 44100));
  EXPECT_FALSE(system.init(0, 22050));
  EXPECT_EQ(system.mixer()->rate(), 44100);
}
