/*
 * Drains the window's message queue, handing each message to the engine's dispatcher until take
 * finds none.
 */
#include "engine/message_pump.h"

#include "engine/engine_state.h"
#include "platform/message_queue.h"

namespace vx::engine {

void pump_window_messages() {
  platform::WindowMessage message;
  while (engine::state().messages.take(engine::state().window, message)) dispatch_window_message(message);
}

}  // namespace vx::engine
