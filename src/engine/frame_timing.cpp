#include "engine/frame_timing.h"

#include <algorithm>

namespace vx::engine {
namespace {

double reciprocal(int rate) { return rate != 0 ? 1.0 / rate : 0.0; }

}  // namespace

void FrameTiming::start(float rate, double now) {
  target_rate = rate;
  measured_rate = static_cast<int>(rate);
  window_start = now;
  frame_time = reciprocal(measured_rate);
  frame_counter = 0;
  frames_at_window_start = 0;
}

double FrameTiming::finish_frame(double now) {
  frame_counter += 1;
  if ((frame_began - window_start) - 1000 >= -1e-7) {
    // This frame is the first of the new window and keeps a whole slot, so
    // the cadence goes on without a back-to-back frame at each new window.
    window_start = frame_began;
    measured_rate = static_cast<int>(frame_counter - 1 - frames_at_window_start);
    frame_time = reciprocal(measured_rate);
    frames_at_window_start = frame_counter - 1;
  }
  if (!(target_rate > 0)) return 1;
  // Measured at the end of the frame's work, so the frame ends on its slot.
  const double slot_end = (frame_counter - frames_at_window_start) * 1000.0 / target_rate;
  return std::max(slot_end - (now - window_start), 1.0);
}

}  // namespace vx::engine
