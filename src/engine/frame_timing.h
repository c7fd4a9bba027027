// Frame pacing and the measured frame rate. All times are milliseconds of
// the tick clock; differences are taken modulo 2^32, so the pacing carries
// on across the wrap of the 32-bit tick count.
#pragma once
#include <cstdint>

namespace vx {

struct FrameTiming {
  float target_rate = 0;          // frames per second aimed at; <= 0: no cap
  int measured_rate = 0;          // frames in the last full rate window
  double frame_time = 0;          // 1 / measured rate, seconds (0 while the rate is 0)
  int64_t frame_counter = 0;
  uint32_t window_start = 0;      // tick at which the rate window began
  int64_t frames_at_window_start = 0;
  uint32_t frame_tick = 0;        // tick taken when the current frame began

  // Loop start at `rate`: the measured rate starts as the rate truncated.
  void start(float rate, uint32_t now);
  // Counts the frame that began at frame_tick and ends at `now`. When the
  // frame began 1000 ms or more after the window start, the frames of the
  // window that ended give the measured rate and this frame opens the next
  // window. Returns how long to sleep so that the k-th frame of a window
  // ends k * 1000 / target rate ms after the window start: at least 1 ms,
  // always 1 ms when the target rate is 0 or below.
  int finish_frame(uint32_t now);
};

}  // namespace vx
