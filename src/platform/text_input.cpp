/*
 * Turns SDL text input and its caret rectangle on and off, doing nothing until SDL's video has
 * started.
 */
#include "platform/text_input.h"

#include <SDL.h>

namespace vx::platform {

void set_text_input(bool on) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  if (on) SDL_StartTextInput();
  else SDL_StopTextInput();
}

void set_text_input_caret(int x, int y, int w, int h) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_Rect rect{x, y, w, h};
  SDL_SetTextInputRect(&rect);
}

}  // namespace vx::platform
