/*
 * Turns window messages into engine state. engine_window_procedure records key and button presses
 * and releases for codes 1–255 as per-frame flags, stores the wheel delta, focus and the
 * stale-rect mark, raises the event-table handlers, and passes most messages on. The frame loop
 * calls take_cursor_for_frame before each frame and clear_frame_input after it, so the flags a
 * script reads last one frame. key_held asks the message queue for the live state instead.
 */
#include "engine/input.h"

#include "engine/engine_state.h"
#include "platform/close_signals.h"
#include "platform/message_queue.h"

namespace vx::engine {
namespace {

// Codes outside 1–255 are not recorded.
void record_press(uintptr_t code) {
  if (code >= 1 && code <= 255) engine::state().input.pressed[code] = 1;
}

void record_release(uintptr_t code) {
  if (code >= 1 && code <= 255) engine::state().input.released[code] = 1;
}

bool auto_repeat(const platform::WindowMessage& m) { return (m.lparam & platform::kKeyWasDown) != 0; }

// Alt and F10 alone would open the system menu: their system-key messages
// stop at the engine.
bool opens_system_menu(uintptr_t key) { return key == platform::vk::kMenu || key == platform::vk::kF10; }

// The engine's procedure is installed right over the default procedure.
intptr_t pass_on(const platform::WindowMessage& m) { return default_window_procedure(m); }

}  // namespace

intptr_t engine_window_procedure(const platform::WindowMessage& m) {
  engine::EngineState& state = engine::state();
  switch (m.message) {
    case platform::wm::kKeyDown:
      // An auto-repeated key-down (the was-down bit set in lparam) and the process-key code record
      // no press, so holding a key flags only the frame it first went down.
      if (m.wparam != platform::vk::kProcessKey && !auto_repeat(m)) record_press(m.wparam);
      return pass_on(m);
    case platform::wm::kKeyUp:
      record_release(m.wparam);
      return pass_on(m);
    case platform::wm::kLButtonDown:
    case platform::wm::kLButtonDblClk:
      record_press(platform::vk::kLButton);
      return pass_on(m);
    case platform::wm::kLButtonUp:
      record_release(platform::vk::kLButton);
      return pass_on(m);
    case platform::wm::kRButtonDown:
    case platform::wm::kRButtonDblClk:
      record_press(platform::vk::kRButton);
      return pass_on(m);
    case platform::wm::kRButtonUp:
      record_release(platform::vk::kRButton);
      return pass_on(m);
    case platform::wm::kMButtonDown:
    case platform::wm::kMButtonDblClk:
      record_press(platform::vk::kMButton);
      return pass_on(m);
    case platform::wm::kMButtonUp:
      record_release(platform::vk::kMButton);
      return pass_on(m);
    case platform::wm::kMouseWheel:
      // The high word of wparam is read as signed: for example, wparam 0xFF880000 gives -120. A
      // second wheel message in the same frame replaces the value rather than adding to it.
      state.input.wheel_delta = static_cast<int32_t>(static_cast<uint32_t>(m.wparam)) >> 16;
      return pass_on(m);
    case platform::wm::kSysKeyDown:
      // Auto-repeats, Return and F4 as system keys go to the default procedure unrecorded.
      if (auto_repeat(m) || m.wparam == platform::vk::kReturn || m.wparam == platform::vk::kF4) return pass_on(m);
      record_press(m.wparam);
      if (opens_system_menu(m.wparam)) return 1;
      return pass_on(m);
    case platform::wm::kSysKeyUp:
      record_release(m.wparam);
      if (opens_system_menu(m.wparam)) return 1;
      return pass_on(m);
    case platform::wm::kSetFocus:
      // The handler runs before has_focus changes, so inside it window_has_focus() still reports
      // the old value.
      if (state.events.focus_gained) state.events.focus_gained();
      state.has_focus = true;
      return pass_on(m);
    case platform::wm::kKillFocus:
      if (state.events.focus_lost) state.events.focus_lost();
      state.has_focus = false;
      return pass_on(m);
    case platform::wm::kSize: {
      // The message is passed on first, then the client rect is re-read so that the resize handler
      // gets the new client size.
      const intptr_t result = pass_on(m);
      state.client_rect = state.window.client_rect();
      if (state.events.resized) state.events.resized(state.client_rect.width(), state.client_rect.height());
      return result;
    }
    case platform::wm::kClose:
      // With no close query set, closing is allowed. The message then stops here with 0; the loop
      // ends only through close_requested.
      state.close_requested = state.events.close_query ? state.events.close_query() : true;
      // A signal while the query (or the box it shows) was open ends the game
      // whatever the answer: the player asked twice.
      if (platform::take_close_signal()) state.close_requested = true;
      return 0;
    case platform::wm::kSetCursor:
      // The cursor is hidden only while hide_cursor is set and the current frame found the cursor
      // inside the focused client area.
      if (state.hide_cursor && state.input.mouse_inside) {
        platform::set_cursor_visible(false);
        return 0;
      }
      return pass_on(m);
    case platform::wm::kMove:
      state.rect_stale = true;
      return pass_on(m);
    default:
      return pass_on(m);
  }
}

void clear_frame_input() {
  InputState& input = engine::state().input;
  input.pressed.fill(0);
  input.released.fill(0);
  input.wheel_delta = 0;
}

void clear_key_presses() { engine::state().input.pressed.fill(0); }

void take_cursor_for_frame() {
  engine::EngineState& state = engine::state();
  int x = 0, y = 0;
  state.window.cursor_screen_position(x, y);
  // Inside is tested against the stored client rect, which run_frame refreshes after a move, while
  // the client position below uses a fresh reading.
  state.input.mouse_inside = state.window.has_keyboard_focus() && state.client_rect.contains(x, y);
  const platform::ScreenRect client = state.window.client_rect();
  state.input.cursor_x = x - client.left;
  state.input.cursor_y = y - client.top;
}

bool key_held(int code) {
  // Both halves of the query run, so the went-down mark is always consumed.
  const bool went_down = engine::state().messages.key_went_down_since_query(code);
  const bool held = engine::state().messages.key_held(code);
  return (held || went_down) && engine::state().window.has_keyboard_focus();
}

bool key_pressed_this_frame(int code) { return code >= 1 && code <= 256 && engine::state().input.pressed[code] != 0; }

bool key_released_this_frame(int code) { return code >= 1 && code <= 256 && engine::state().input.released[code] != 0; }

}  // namespace vx::engine
