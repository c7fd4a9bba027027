#include "platform/video_start.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "platform/display_loss.h"
#include "platform/x_errors.h"

namespace vx::platform {
namespace {

constexpr int kAttempts = 5;
constexpr Uint32 kPauseMs = 50;

// SDL's drivers that show nothing on any screen serve only when asked for by
// name (SDL_VIDEODRIVER); otherwise SDL reached them because no display
// could be opened.
bool shows_windows() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  return asked && std::strstr(asked, driver);
}

}  // namespace

bool display_named() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

bool start_video() {
  // SDL's X11 video keeps the error handler it finds when it starts and puts
  // it back when it ends, just before it closes its connections to the
  // server; an error that arrives then (SDL's own wake-up message sent to a
  // window already destroyed) would meet Xlib's default handler, which ends
  // the process. With ours in place before the start, ours is put back. The
  // start installs SDL's handler, so ours goes in again after it.
  keep_running_on_x_errors();
  // Under load an X server now and then refuses the first connection (SDL
  // then says "x11 not available", or goes on to a driver that shows
  // nothing, where a window would wait unseen): a named display is tried
  // again a few times.
  for (int attempt = 1;; ++attempt) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
      if (shows_windows()) break;
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    if (attempt == kAttempts || !display_named()) return false;
    SDL_Delay(kPauseMs);
  }
  end_process_when_display_lost();
  keep_running_on_x_errors();
  return true;
}

}  // namespace vx::platform
