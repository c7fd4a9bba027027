// Input a program sends itself: SDL events put on the window's queue, so
// they are translated into window messages, key state and mouse events
// exactly as the player's own input is.
#include <SDL.h>

#include <cstring>

#include "platform/game_window.h"
#include "platform/virtual_keys.h"

namespace vx::platform {
namespace {

// Only the left and right Shift, Ctrl and Alt keys map to a modifier; every other key leaves
// g_injected_mods alone.
SDL_Keymod modifier_of(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return KMOD_LSHIFT;
    case SDL_SCANCODE_RSHIFT: return KMOD_RSHIFT;
    case SDL_SCANCODE_LCTRL: return KMOD_LCTRL;
    case SDL_SCANCODE_RCTRL: return KMOD_RCTRL;
    case SDL_SCANCODE_LALT: return KMOD_LALT;
    case SDL_SCANCODE_RALT: return KMOD_RALT;
    default: return KMOD_NONE;
  }
}

// The modifiers held by injected keys, on top of the keyboard's own.
Uint16 g_injected_mods = 0;

}  // namespace

bool GameWindow::inject_key(int code, bool down) {
  if (!window_) return false;
  const SDL_Scancode scancode = scancode_of_virtual_key(code);
  if (scancode == SDL_SCANCODE_UNKNOWN) return false;
  // An injected Shift held down stays in every later injected key's mod field until its key-up is
  // injected, even though the real keyboard state lacks it.
  if (const SDL_Keymod mod = modifier_of(scancode)) {
    if (down) g_injected_mods |= mod;
    else g_injected_mods &= ~mod;
  }
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.timestamp = SDL_GetTicks();
  e.key.windowID = SDL_GetWindowID(window_);
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
  e.key.keysym.mod = static_cast<Uint16>(SDL_GetModState() | g_injected_mods);
  // SDL_PushEvent gives 1 when the event is queued and 0 when a filter drops it, so only 1 counts
  // as success.
  return SDL_PushEvent(&e) == 1;
}

bool GameWindow::inject_button(int button, bool down) {
  // Buttons 1 through 5 are accepted; any other value is refused.
  if (!window_ || button < SDL_BUTTON_LEFT || button > SDL_BUTTON_X2) return false;
  int x = 0, y = 0;
  // The screen position is turned into client coordinates, so a pointer outside the window gives
  // coordinates outside the client area, possibly negative.
  cursor_screen_position(x, y);
  const ScreenRect client = client_rect();
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.timestamp = SDL_GetTicks();
  e.button.windowID = SDL_GetWindowID(window_);
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  e.button.x = x - client.left;
  e.button.y = y - client.top;
  return SDL_PushEvent(&e) == 1;
}

bool GameWindow::inject_wheel(int delta, bool horizontal) {
  if (!window_) return false;
  int x = 0, y = 0;
  cursor_screen_position(x, y);
  const ScreenRect client = client_rect();
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.timestamp = SDL_GetTicks();
  e.wheel.windowID = SDL_GetWindowID(window_);
  // A delta of 240 gives 2 steps, and a delta of 60 gives 0 whole steps with a precise value of
  // 0.5.
  const float steps = static_cast<float>(delta) / 120.0f;
  // Windows' positive horizontal delta is to the right, as SDL's.
  if (horizontal) e.wheel.x = delta / 120, e.wheel.preciseX = steps;
  else e.wheel.y = delta / 120, e.wheel.preciseY = steps;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.mouseX = x - client.left;
  e.wheel.mouseY = y - client.top;
  return SDL_PushEvent(&e) == 1;
}

bool GameWindow::inject_text(const std::string& utf8) {
  // The text must leave room for the terminating zero, which comes from the zero-initialised
  // event.
  if (!window_ || utf8.empty() || utf8.size() >= sizeof(SDL_TextInputEvent::text)) return false;
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.timestamp = SDL_GetTicks();
  e.text.windowID = SDL_GetWindowID(window_);
  std::memcpy(e.text.text, utf8.data(), utf8.size());
  return SDL_PushEvent(&e) == 1;
}

}  // namespace vx::platform
