#include "platform/joysticks.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

namespace vx::platform {
namespace {

// Test runs describe a virtual joystick in VX_TEST_VIRTUAL_JOYSTICK as
// "x,y,buttons,hat" (axes -32768 .. 32767, a button bit mask, an SDL hat
// position); it is attached when the joystick layer starts. Only tests set
// it: a game cannot change the environment the engine started with.
void attach_test_joystick() {
  const char* setting = std::getenv("VX_TEST_VIRTUAL_JOYSTICK");
  if (!setting || !*setting) return;
  long values[4] = {};
  char* at = const_cast<char*>(setting);
  for (long& v : values) {
    v = std::strtol(at, &at, 10);
    if (*at == ',') ++at;
  }
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
  if (index < 0) return;
  SDL_Joystick* joystick = SDL_JoystickOpen(index);
  if (!joystick) return;
  for (int a = 0; a < 2; ++a)
    SDL_JoystickSetVirtualAxis(joystick, a, static_cast<Sint16>(std::clamp(values[a], -32768L, 32767L)));
  for (int b = 0; b < 4; ++b) SDL_JoystickSetVirtualButton(joystick, b, (values[2] >> b) & 1);
  SDL_JoystickSetVirtualHat(joystick, 0, static_cast<Uint8>(values[3]));
}

bool started() {
  static const bool ok = [] {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) return false;
    attach_test_joystick();
    return true;
  }();
  return ok;
}

// Opened joysticks by their instance id, kept open while connected.
SDL_Joystick* open_joystick(int index) {
  static std::map<SDL_JoystickID, SDL_Joystick*> opened;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
  if (id < 0) return nullptr;
  SDL_Joystick*& joystick = opened[id];
  if (!joystick) joystick = SDL_JoystickOpen(index);
  return joystick;
}

}  // namespace

int joystick_count() {
  if (!started()) return 0;
  SDL_JoystickUpdate();
  return SDL_NumJoysticks();
}

bool read_joystick(int index, JoystickReading& out) {
  if (!started() || index < 0) return false;
  SDL_JoystickUpdate();
  if (index >= SDL_NumJoysticks()) return false;
  SDL_Joystick* joystick = open_joystick(index);
  if (!joystick) return false;
  const char* name = SDL_JoystickName(joystick);
  out = JoystickReading{};
  out.name = name ? name : "";
  out.axis_count = SDL_JoystickNumAxes(joystick);
  out.button_count = SDL_JoystickNumButtons(joystick);
  out.hat_count = SDL_JoystickNumHats(joystick);
  for (int a = 0; a < std::min(out.axis_count, 6); ++a) out.axes[a] = SDL_JoystickGetAxis(joystick, a);
  for (int b = 0; b < std::min(out.button_count, 32); ++b)
    if (SDL_JoystickGetButton(joystick, b)) out.buttons |= 1u << b;
  if (out.hat_count > 0) out.hat = SDL_JoystickGetHat(joystick, 0);
  return true;
}

}  // namespace vx::platform
