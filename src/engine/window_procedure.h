// The game window's chain of window procedures. Every message goes to the
// front of the chain; each procedure handles it and passes on what it does
// not consume to the procedure it replaced, down to the default procedure.
// Window creation puts the engine's own procedure (input tracking and the
// window events) in front of the default; later hooks, such as the input
// box, go in front of that.
#pragma once
#include <cstdint>

#include "platform/window_messages.h"

namespace vx::engine {

using WindowProcedure = intptr_t (*)(const platform::WindowMessage& message);

// Puts `procedure` in front of the chain and returns the procedure it
// replaced, to which it passes messages on with call_window_procedure.
WindowProcedure push_window_procedure(WindowProcedure procedure);

// Calls `procedure`; null means the default procedure.
intptr_t call_window_procedure(WindowProcedure procedure, const platform::WindowMessage& message);

// Sends a message to the front of the chain and returns its result.
intptr_t dispatch_window_message(const platform::WindowMessage& message);

// The end of every chain, as the system's default procedure behaves: Alt+F4
// asks to close the window, the cursor over the window is the arrow, and
// everything else has no effect and gives 0.
intptr_t default_window_procedure(const platform::WindowMessage& message);

}  // namespace vx::engine
