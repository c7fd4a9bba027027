#include "engine/frame_timing.h"

#include <climits>
#include <cmath>

namespace vx {
namespace {

double reciprocal(int rate) { return rate != 0 ? 1.0 / rate : 0.0; }

}  // namespace

void FrameTiming::start(float rate, uint32_t now) {
  target_rate = rate;
  measured_rate = static_cast<int>(rate);
  window_start = now;
  frame_time = reciprocal(measured_rate);
  frame_counter = 0;
  frames_at_window_start = 0;
}

int FrameTiming::finish_frame(uint32_t now) {
  frame_counter += 1;
  const double began = static_cast<uint32_t>(frame_tick - window_start);
  if (began - 1000 >= -1e-7) {
    // This frame is the first of the new window and keeps a whole slot, so
    // the cadence goes on without a back-to-back frame at each new window.
    window_start = frame_tick;
    measured_rate = static_cast<int>(frame_counter - 1 - frames_at_window_start);
    frame_time = reciprocal(measured_rate);
    frames_at_window_start = frame_counter - 1;
  }
  if (!(target_rate > 0)) return 1;
  // Measured at the end of the frame's work, so the frame ends on its slot.
  const double elapsed = static_cast<uint32_t>(now - window_start);
  const double sleep = std::trunc((frame_counter - frames_at_window_start) * 1000.0 / target_rate - elapsed);
  if (sleep < 1) return 1;
  return sleep > INT_MAX ? INT_MAX : static_cast<int>(sleep);
}

}  // namespace vx
