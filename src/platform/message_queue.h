// The game window's message queue: SDL events are taken from SDL as they
// come and translated into window messages, which the engine takes one at a
// time, as a Windows message loop does.
#pragma once
#include "platform/window_messages.h"

namespace vx {

class GameWindow;

// Takes the next message, or returns false when none is waiting.
bool take_window_message(const GameWindow& window, WindowMessage& out);

// Whether the key went down since the last query of that key (the low bit
// of GetAsyncKeyState); the query clears the mark.
bool key_went_down_since_query(int code);

// Forgets queued messages and translation state (a new window starts clean).
void reset_message_queue();

}  // namespace vx
