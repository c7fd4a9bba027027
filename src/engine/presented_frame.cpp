/*
 * Wraps the engine window's buffer swaps so screen captures can read the last frame.
 * start_presenting resets and probes the kept frame for each new window, present_frame stores what
 * a capture needs before every swap, and capture_presented_frame reads it at the drawable's
 * current size.
 */
#include "engine/presented_frame.h"

#include "engine/engine_state.h"

namespace vx::engine {

void start_presenting() {
  engine::EngineState& state = engine::state();
  state.presented_frame = gl::PresentedFrame{};
  platform::GameWindow& window = state.window;
  if (!window.exists()) return;
  // The probe is given the swap itself, so the window's first swap happens inside it.
  state.presented_frame.probe([&] { window.swap_buffers(); });
}

void present_frame() {
  engine::EngineState& state = engine::state();
  platform::GameWindow& window = state.window;
  if (!window.exists()) return;
  // The copy is taken before the swap, at the drawable's size at that moment.
  if (state.presented_frame.copies_frames()) {
    int width = 0, height = 0;
    window.drawable_size(width, height);
    state.presented_frame.keep(width, height);
  }
  window.swap_buffers();
}

std::vector<uint8_t> capture_presented_frame(int x, int y, int width, int height, unsigned format) {
  engine::EngineState& state = engine::state();
  platform::GameWindow& window = state.window;
  if (!window.exists()) return gl::PresentedFrame::blank_capture(width, height, format);
  int frame_width = 0, frame_height = 0;
  window.drawable_size(frame_width, frame_height);
  return state.presented_frame.capture(x, y, width, height, format, frame_width, frame_height);
}

}  // namespace vx::engine
