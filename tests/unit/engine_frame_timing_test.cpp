// Frame pacing and the measured rate, with a simulated tick clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/frame_timing.h"

namespace vx {
namespace {

// Runs frames that take `work` ms from tick `now` on, sleeping as told;
// returns the ticks at which the frames began and leaves `now` after the
// last sleep.
std::vector<uint32_t> simulate(FrameTiming& timing, uint32_t& now, int frames, int work, std::vector<int>* sleeps) {
  std::vector<uint32_t> begins;
  for (int i = 0; i < frames; ++i) {
    timing.frame_tick = now;
    begins.push_back(now);
    now += work;
    const int sleep = timing.finish_frame(now);
    if (sleeps) sleeps->push_back(sleep);
    now += sleep;
  }
  return begins;
}

TEST(FrameTiming, StartsWithTheTargetRate) {
  FrameTiming timing;
  timing.start(60.0f, 1000);
  EXPECT_EQ(timing.measured_rate, 60);
  EXPECT_DOUBLE_EQ(timing.frame_time, 1.0 / 60);
  timing.start(0.0f, 1000);
  EXPECT_EQ(timing.measured_rate, 0);
  EXPECT_EQ(timing.frame_time, 0.0);
}

TEST(FrameTiming, SixtyFramesASecondOnTheirSlots) {
  FrameTiming timing;
  uint32_t now = 5000;
  timing.start(60.0f, now);
  std::vector<int> sleeps;
  std::vector<uint32_t> begins = simulate(timing, now, 300, 0, &sleeps);
  // Frame k of the first window ends at trunc(k * 1000 / 60) ms.
  EXPECT_EQ(sleeps[0], 16);
  EXPECT_EQ(begins[1], 5016u);
  EXPECT_EQ(begins[2], 5033u);
  EXPECT_EQ(timing.measured_rate, 60);
  EXPECT_DOUBLE_EQ(timing.frame_time, 1.0 / 60);
  // No back-to-back frames when a new rate window opens.
  for (int sleep : sleeps) EXPECT_GE(sleep, 15);
  EXPECT_NEAR((begins.back() - begins.front()) / 299.0, 1000.0 / 60, 0.05);

  // The frames' own work comes out of their sleep: they still end on their slots.
  FrameTiming working;
  now = 5000;
  working.start(60.0f, now);
  EXPECT_EQ(simulate(working, now, 300, 5, nullptr), begins);
}

TEST(FrameTiming, SlowFramesSleepOneMillisecond) {
  FrameTiming timing;
  uint32_t now = 0;
  timing.start(60.0f, now);
  std::vector<int> sleeps;
  simulate(timing, now, 100, 40, &sleeps);
  for (int sleep : sleeps) EXPECT_EQ(sleep, 1);
  EXPECT_EQ(timing.measured_rate, 25);  // frames beginning 41 ms apart within 1000 ms
}

TEST(FrameTiming, NoCapAtZeroOrNegativeRates) {
  for (float rate : {0.0f, -5.0f}) {
    FrameTiming timing;
    uint32_t now = 0;
    timing.start(rate, now);
    std::vector<int> sleeps;
    simulate(timing, now, 3000, 0, &sleeps);
    for (int sleep : sleeps) EXPECT_EQ(sleep, 1);
    EXPECT_EQ(timing.measured_rate, 1000);
    EXPECT_DOUBLE_EQ(timing.frame_time, 0.001);
  }
}

TEST(FrameTiming, RateChangesTakeEffectAtTheNextSleep) {
  FrameTiming timing;
  uint32_t now = 0;
  timing.start(10.0f, now);
  simulate(timing, now, 25, 0, nullptr);
  EXPECT_EQ(timing.measured_rate, 10);
  timing.target_rate = 100.0f;
  simulate(timing, now, 300, 0, nullptr);
  EXPECT_EQ(timing.measured_rate, 100);
}

TEST(FrameTiming, CarriesOnAcrossTheTickWrap) {
  FrameTiming timing;
  uint32_t now = 0xFFFFFFFFu - 500;
  timing.start(50.0f, now);
  std::vector<int> sleeps;
  std::vector<uint32_t> begins = simulate(timing, now, 200, 0, &sleeps);
  for (int sleep : sleeps) EXPECT_EQ(sleep, 20);
  EXPECT_EQ(timing.measured_rate, 50);
  EXPECT_EQ(static_cast<uint32_t>(begins.back() - begins.front()), 199u * 20);
}

}  // namespace
}  // namespace vx
