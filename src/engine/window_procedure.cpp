/*
 * Holds the front of the window procedure chain in the engine state and routes each message
 * through it; a null front falls through to the default procedure.
 */
#include "engine/window_procedure.h"

#include "engine/engine_state.h"
#include "platform/game_window.h"

namespace vx::engine {

WindowProcedure push_window_procedure(WindowProcedure procedure) {
  WindowProcedure previous = engine::state().window_procedure;
  engine::state().window_procedure = procedure;
  return previous;
}

intptr_t call_window_procedure(WindowProcedure procedure, const platform::WindowMessage& message) {
  return procedure ? procedure(message) : default_window_procedure(message);
}

intptr_t dispatch_window_message(const platform::WindowMessage& message) {
  return call_window_procedure(engine::state().window_procedure, message);
}

intptr_t default_window_procedure(const platform::WindowMessage& message) {
  switch (message.message) {
    case platform::wm::kSysKeyDown:
      // Alt+F4 re-enters the chain from its front as a close message, so every installed procedure
      // sees the close request, not only this one.
      if (message.wparam == platform::vk::kF4 && (message.lparam & platform::kKeyAltDown))
        dispatch_window_message(platform::WindowMessage{platform::wm::kClose, 0, 0});
      return 0;
    case platform::wm::kSetCursor:
      platform::set_cursor_visible(true);
      return 1;
    default:
      return 0;
  }
}

}  // namespace vx::engine
