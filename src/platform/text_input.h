// Text input from the system's input method: while it is on, typed text
// (including what an input method composes) arrives as text events, which
// become character messages. The caret rectangle tells the input method
// where to open its candidate window.
#pragma once

namespace vx::platform {

void set_text_input(bool on);

// The caret in client pixels (origin top-left).
void set_text_input_caret(int x, int y, int w, int h);

}  // namespace vx::platform
