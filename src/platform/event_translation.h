// Translation of SDL events into the messages a Windows game window receives:
// key messages with virtual-key codes and the lParam bits (auto-repeat, Alt,
// extended key), system-key messages for Alt combinations and F10, the
// character messages TranslateMessage would add, mouse buttons with the
// double-click message for a second click, the wheel in steps of 120, focus,
// size (0 x 0 when minimised), move and close. Typed text arrives as WM_CHAR
// for ASCII and as WM_IME_CHAR with the two GBK bytes for anything else.
#pragma once
#include <SDL_events.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/window_messages.h"

namespace vx::platform {

class EventTranslator {
 public:
  // Appends the messages for one event (none for events the window does not
  // hear about).
  void translate(const SDL_Event& event, std::vector<WindowMessage>& out);

  // Screen position of the client area's top-left corner, for the wheel
  // message's screen coordinates.
  void set_client_origin(int x, int y) { origin_x_ = x, origin_y_ = y; }
  // Client size, for WM_SIZE when the window comes back from being minimised.
  void set_client_size(int w, int h) { width_ = w, height_ = h; }

  // Whether the key went down since the last query of it (the low bit of
  // GetAsyncKeyState); the query clears the mark.
  bool take_went_down(int code);

  // Whether a key or mouse button is held, by its virtual-key code, as the
  // events translated so far leave it: the generic and the left/right codes
  // of Shift, Ctrl and Alt and the mouse-button codes 1, 2, 4, 5 and 6 too.
  // A table kept up by the events, so a query is a lookup.
  bool held(int code) const;

 private:
  void key(const SDL_KeyboardEvent& e, std::vector<WindowMessage>& out);
  void text(const char* utf8, std::vector<WindowMessage>& out);
  void button(const SDL_MouseButtonEvent& e, std::vector<WindowMessage>& out);
  void wheel(const SDL_MouseWheelEvent& e, std::vector<WindowMessage>& out);
  void window(const SDL_WindowEvent& e, std::vector<WindowMessage>& out);
  uintptr_t mouse_key_flags() const;
  bool alt_only() const;

  Uint16 mods_ = 0;        // modifier state of the last key event
  Uint32 buttons_ = 0;     // SDL button mask after the last button event
  bool minimized_ = false;
  bool maximized_ = false;
  int origin_x_ = 0, origin_y_ = 0;
  int width_ = 0, height_ = 0;
  std::array<bool, 256> went_down_{};
  std::array<uint8_t, 256> held_{};                 // keys down per virtual-key code
  std::array<uint8_t, SDL_NUM_SCANCODES> down_as_{};  // the code each key went down as, 0 while up
};

}  // namespace vx::platform
