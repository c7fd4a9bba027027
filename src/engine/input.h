// Input tracking: the engine window procedure records key and mouse-button
// presses and releases, the wheel and the focus, and raises the window
// events; the frame loop takes the cursor before each frame and clears the
// per-frame input after it.
#pragma once
#include <cstdint>

#include "platform/window_messages.h"

namespace vx::engine {

// The engine's window procedure, in front of the default procedure from
// window creation on.
intptr_t engine_window_procedure(const platform::WindowMessage& message);

// Sets every press and release flag and the wheel delta to 0.
void clear_frame_input();

// Sets only the press flags to 0: for a loop of its own, such as the error
// screen's, that reads presses frame by frame outside the frame loop.
void clear_key_presses();

// Reads the cursor for the frame that begins: its position in client pixels
// and whether it is inside the client area of the focused window.
void take_cursor_for_frame();

// Whether the key (virtual-key code, mouse buttons 1, 2, 4) is held now or
// went down since its last query, while the game window has the focus.
bool key_held(int code);

// The per-frame flags for codes 1-256; false outside that range.
bool key_pressed_this_frame(int code);
bool key_released_this_frame(int code);

}  // namespace vx::engine
