/*
 * Feeds the game window's message queue. fill turns a pending close signal into an SDL quit event,
 * then translates polled SDL events until at least one message is queued. take hands queued
 * messages out one at a time in arrival order, and fills only when the queue is empty.
 */
#include "platform/message_queue.h"

#include <SDL.h>

#include "platform/close_signals.h"
#include "platform/game_window.h"

namespace vx::platform {

void MessageQueue::fill(const GameWindow& window) {
  SDL_Event event;
  if (take_close_signal()) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;  // translated into the close message like any other quit
    SDL_PushEvent(&quit);
  }
  while (messages_.empty() && SDL_PollEvent(&event)) {
    // Focus offers produce no message; they are answered directly.
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_TAKE_FOCUS) {
      // The window manager offers the focus; a Windows window takes it on
      // activation.
      if (SDL_Window* w = SDL_GetWindowFromID(event.window.windowID)) SDL_SetWindowInputFocus(w);
      continue;
    }
    // The client rectangle is read for each event, so translation uses the window's current
    // origin; an empty rectangle keeps the last size.
    const ScreenRect client = window.client_rect();
    translator_.set_client_origin(client.left, client.top);
    if (client.width() > 0 && client.height() > 0) translator_.set_client_size(client.width(), client.height());
    scratch_.clear();
    translator_.translate(event, scratch_);
    messages_.insert(messages_.end(), scratch_.begin(), scratch_.end());
  }
}

bool MessageQueue::take(const GameWindow& window, WindowMessage& out) {
  if (!window.exists()) return false;
  if (messages_.empty()) fill(window);
  if (messages_.empty()) return false;
  out = messages_.front();
  messages_.pop_front();
  return true;
}

void MessageQueue::reset() {
  messages_.clear();
  translator_ = EventTranslator{};
}

}  // namespace vx::platform
