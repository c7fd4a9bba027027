// Frame pacing and the measured rate, with a simulated clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/frame_timing.h"

namespace vx {
namespace {

// Runs frames that take `work` ms from `now` on, sleeping as told; returns
// the times at which the frames began and leaves `now` after the last sleep.
std::vector<double> simulate(engine::FrameTiming& timing, double& now, int frames, double work, std::vector<double>* sleeps) {
  std::vector<double> begins;
  for (int i = 0; i < frames; ++i) {
    timing.frame_began = now;
    begins.push_back(now);
    now += work;
    const double sleep = timing.finish_frame(now);
    if (sleeps) sleeps->push_back(sleep);
    now += sleep;
  }
  return begins;
}

TEST(FrameTiming, StartsWithTheTargetRate) {
  engine::FrameTiming timing;
  timing.start(60.0f, 1000);
  EXPECT_EQ(timing.measured_rate, 60);
  EXPECT_DOUBLE_EQ(timing.frame_time, 1.0 / 60);
  timing.start(0.0f, 1000);
  EXPECT_EQ(timing.measured_rate, 0);
  EXPECT_EQ(timing.frame_time, 0.0);
}

TEST(FrameTiming, SixtyFramesASecondOnTheirSlots) {
  engine::FrameTiming timing;
  double now = 5000;
  timing.start(60.0f, now);
  std::vector<double> sleeps;
  std::vector<double> begins = simulate(timing, now, 300, 0, &sleeps);
  // Frame k ends k * 1000 / 60 ms after the start, across rate windows too:
  // the frame that opens a window is not run back to back with the one before.
  for (size_t k = 0; k < begins.size(); ++k) EXPECT_NEAR(begins[k], 5000 + k * 1000.0 / 60, 1e-6) << k;
  EXPECT_EQ(timing.measured_rate, 60);
  EXPECT_DOUBLE_EQ(timing.frame_time, 1.0 / 60);

  // The frames' own work comes out of their sleep: they still end on their slots.
  engine::FrameTiming working;
  now = 5000;
  working.start(60.0f, now);
  std::vector<double> working_begins = simulate(working, now, 300, 5, nullptr);
  for (size_t k = 0; k < begins.size(); ++k) EXPECT_NEAR(working_begins[k], begins[k], 1e-6) << k;
}

TEST(FrameTiming, SlowFramesSleepOneMillisecond) {
  engine::FrameTiming timing;
  double now = 0;
  timing.start(60.0f, now);
  std::vector<double> sleeps;
  simulate(timing, now, 100, 40, &sleeps);
  for (double sleep : sleeps) EXPECT_EQ(sleep, 1.0);
  EXPECT_EQ(timing.measured_rate, 25);  // frames beginning 41 ms apart within 1000 ms
}

TEST(FrameTiming, NoCapAtZeroOrNegativeRates) {
  for (float rate : {0.0f, -5.0f}) {
    engine::FrameTiming timing;
    double now = 0;
    timing.start(rate, now);
    std::vector<double> sleeps;
    simulate(timing, now, 3000, 0, &sleeps);
    for (double sleep : sleeps) EXPECT_EQ(sleep, 1.0);
    EXPECT_EQ(timing.measured_rate, 1000);
    EXPECT_DOUBLE_EQ(timing.frame_time, 0.001);
  }
}

TEST(FrameTiming, RateChangesTakeEffectAtTheNextSleep) {
  engine::FrameTiming timing;
  double now = 0;
  timing.start(10.0f, now);
  simulate(timing, now, 25, 0, nullptr);
  EXPECT_EQ(timing.measured_rate, 10);
  timing.target_rate = 100.0f;
  simulate(timing, now, 300, 0, nullptr);
  EXPECT_EQ(timing.measured_rate, 100);
}

}  // namespace
}  // namespace vx
