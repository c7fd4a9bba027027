// The window-procedure hook of the input boxes, in front of the engine's own
// procedure: arrow keys, Shift, Backspace, Delete and Ctrl+C/X/V edit the
// focused box, and character and IME-character messages type into it.
#pragma once
#include <cstdint>

#include "platform/window_messages.h"

namespace vx::text {

// Key messages are always passed on afterwards, so the engine's key
// tracking sees every key; character messages for a focused box are
// consumed (result 0).
intptr_t input_box_hook(const platform::WindowMessage& message);

}  // namespace vx::text
