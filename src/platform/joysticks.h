// Joysticks and game controllers as the system's joystick layer reports
// them, opened on first use. Axes read -32768 .. 32767, the hat as one of
// the SDL hat positions (0 centred).
#pragma once
#include <cstdint>
#include <string>

namespace vx::platform {

struct JoystickReading {
  std::string name;
  int axis_count = 0, button_count = 0, hat_count = 0;
  int32_t axes[6] = {};
  uint32_t buttons = 0;  // bit n: button n + 1 held
  uint8_t hat = 0;
};

// How many joysticks are connected now.
int joystick_count();
// The joystick at `index` (0-based, in connection order) as it is now;
// false when there is none.
bool read_joystick(int index, JoystickReading& out);

}  // namespace vx::platform
