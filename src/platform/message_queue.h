// The game window's message queue: SDL events are taken from SDL as they
// come and translated into window messages, which the engine takes one at a
// time, as a Windows message loop does.
#pragma once
#include <deque>
#include <vector>

#include "platform/event_translation.h"
#include "platform/window_messages.h"

namespace vx::platform {

class GameWindow;

class MessageQueue {
 public:
  // Takes the next message, or returns false when none is waiting.
  bool take(const GameWindow& window, WindowMessage& out);

  // Whether the key went down since the last query of that key (the low bit
  // of GetAsyncKeyState); the query clears the mark.
  bool key_went_down_since_query(int code) { return translator_.take_went_down(code); }
  // Whether a key or mouse button is held, by its virtual-key code (a table lookup).
  bool key_held(int code) const { return translator_.held(code); }

  // Forgets queued messages and translation state (a new window starts clean).
  void reset();

 private:
  // Translates SDL events until at least one message is waiting or SDL has
  // no more events.
  void fill(const GameWindow& window);

  EventTranslator translator_;
  std::deque<WindowMessage> messages_;
  std::vector<WindowMessage> scratch_;
};

}  // namespace vx::platform
