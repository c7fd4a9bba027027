#include "platform/library_shutdown.h"

#include <SDL.h>
#include <fontconfig/fontconfig.h>

namespace vx::platform {

void release_shared_libraries() {
  SDL_Quit();
  FcFini();
}

}  // namespace vx::platform
