// Input as the frame sees it: per-frame press and release flags of keys and
// mouse buttons (by virtual-key code), the wheel and the cursor.
#pragma once
#include <array>
#include <cstdint>

namespace vx::engine {

struct InputState {
  std::array<uint8_t, 257> pressed{};   // entries 1-256; only 1-255 are ever set
  std::array<uint8_t, 257> released{};
  int wheel_delta = 0;                  // last wheel message of the frame, 120 a notch
  int cursor_x = 0;                     // client pixels, taken when the frame began
  int cursor_y = 0;
  bool mouse_inside = false;            // focused and over the client area when the frame began
};

}  // namespace vx::engine
