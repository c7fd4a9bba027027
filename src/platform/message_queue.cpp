#include "platform/message_queue.h"

#include <SDL.h>

#include <deque>
#include <vector>

#include "platform/close_signals.h"
#include "platform/event_translation.h"
#include "platform/game_window.h"

namespace vx {
namespace {

struct Queue {
  EventTranslator translator;
  std::deque<WindowMessage> messages;
  std::vector<WindowMessage> scratch;
};

Queue& queue() {
  static Queue q;
  return q;
}

// Translates SDL events until at least one message is waiting or SDL has no
// more events.
void fill(const GameWindow& window) {
  Queue& q = queue();
  SDL_Event event;
  if (take_close_signal()) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;  // translated into the close message like any other quit
    SDL_PushEvent(&quit);
  }
  while (q.messages.empty() && SDL_PollEvent(&event)) {
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_TAKE_FOCUS) {
      // The window manager offers the focus; a Windows window takes it on
      // activation.
      if (SDL_Window* w = SDL_GetWindowFromID(event.window.windowID)) SDL_SetWindowInputFocus(w);
      continue;
    }
    const ScreenRect client = window.client_rect();
    q.translator.set_client_origin(client.left, client.top);
    if (client.width() > 0 && client.height() > 0) q.translator.set_client_size(client.width(), client.height());
    q.scratch.clear();
    q.translator.translate(event, q.scratch);
    q.messages.insert(q.messages.end(), q.scratch.begin(), q.scratch.end());
  }
}

}  // namespace

bool take_window_message(const GameWindow& window, WindowMessage& out) {
  if (!window.exists()) return false;
  Queue& q = queue();
  if (q.messages.empty()) fill(window);
  if (q.messages.empty()) return false;
  out = q.messages.front();
  q.messages.pop_front();
  return true;
}

bool key_went_down_since_query(int code) { return queue().translator.take_went_down(code); }

void reset_message_queue() {
  Queue& q = queue();
  q.messages.clear();
  q.translator = EventTranslator{};
}

}  // namespace vx
