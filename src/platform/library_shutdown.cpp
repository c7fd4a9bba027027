/*
 * Quits SDL first, then releases the font lookup.
 */
#include "platform/library_shutdown.h"

#include <SDL.h>

#include "textbase/fonts.h"

namespace vx::platform {

void release_shared_libraries() {
  SDL_Quit();
  textbase::release_font_lookup();
}

}  // namespace vx::platform
