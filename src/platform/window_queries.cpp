/*
 * Reads the title through SDL from the current GL context's window and converts SDL's UTF-8 to
 * GBK.
 */
#include "platform/window_queries.h"

#include <SDL.h>

#include "textbase/encoding.h"

namespace vx::platform {

std::string current_window_title() {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  return window ? textbase::utf8_to_gbk(SDL_GetWindowTitle(window)) : std::string();
}

}  // namespace vx::platform
