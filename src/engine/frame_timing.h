// Frame pacing and the measured frame rate. Pacing runs on the fine
// monotonic clock (milliseconds with a fraction), so frames keep their
// slots to well under a millisecond and nothing wraps.
#pragma once
#include <cstdint>

namespace vx::engine {

struct FrameTiming {
  float target_rate = 0;          // frames per second aimed at; <= 0: no cap
  int measured_rate = 0;          // frames in the last full rate window
  double frame_time = 0;          // 1 / measured rate, seconds (0 while the rate is 0)
  int64_t frame_counter = 0;
  double window_start = 0;        // fine clock, when the rate window began
  int64_t frames_at_window_start = 0;
  double frame_began = 0;         // fine clock, when the current frame began
  uint32_t frame_tick = 0;        // tick count when the current frame began

  // Loop start at `rate`: the measured rate starts as the rate truncated.
  void start(float rate, double now);
  // Counts the frame that began at frame_began and ends at `now`. When the
  // frame began 1000 ms or more after the window start, the frames of the
  // window that ended give the measured rate and this frame opens the next
  // window. Returns how long to sleep, in ms, so that the k-th frame of a
  // window ends k * 1000 / target rate ms after the window start: at least
  // 1 ms, always 1 ms when the target rate is 0 or below.
  double finish_frame(double now);
};

}  // namespace vx::engine
