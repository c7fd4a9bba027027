#include "engine/message_pump.h"

namespace vx {

// No window, no messages: the window module takes over once it exists.
void pump_window_messages() {}

}  // namespace vx
