// Processing of pending window messages from inside script functions (debug
// output does it after each argument), so input and window events are not
// held up by long-running scripts.
#pragma once

namespace vx::engine {

void pump_window_messages();

}  // namespace vx::engine
