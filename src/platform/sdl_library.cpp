// SDL2 is loaded the first time the engine calls one of its functions, not at
// exec: the distribution's SDL2 links every video and sound back end it
// supports (X11, Wayland, KMS/DRM, PulseAudio, ALSA, ...), about fifty
// libraries that a game which never opens a window or plays a sound would
// otherwise load and relocate at every start. Each SDL function the engine
// calls is defined here under its own name and forwards to the library's
// function, looked up once (libload/lazy_library.h); hints set before it
// loads are handed over when it does.
#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "libload/lazy_library.h"

namespace {

vx::libload::LazyLibrary sdl({"libSDL2-2.0.so.0"}, true);

// Hints set while SDL is not loaded yet, in the order they were set.
std::mutex hints_mutex;
std::vector<std::pair<std::string, std::string>> early_hints;
std::atomic<bool> started{false};  // loaded, and the early hints handed over

void* sdl_function(const char* name) {
  static std::once_flag once;
  std::call_once(once, [] {
    const auto set_hint =
        reinterpret_cast<SDL_bool(SDLCALL*)(const char*, const char*)>(sdl.function("SDL_SetHint"));
    std::lock_guard<std::mutex> lock(hints_mutex);
    for (const auto& [name, value] : early_hints) set_hint(name.c_str(), value.c_str());
    early_hints.clear();
    started.store(true);
  });
  return sdl.function(name);
}

bool sdl_loaded() { return started.load(); }

}  // namespace

extern "C" {

#define VX_SDL_FUNCTION(ret, name, params, args) VX_FORWARD(sdl_function, ret, name, params, args)
// Shutting down and asking what is running must not load the library when
// nothing ever started it.
#define VX_SDL_UNLESS_UNLOADED(ret, name, params, args, unloaded) \
  ret SDLCALL name params {                                       \
    if (!sdl_loaded()) return unloaded;                           \
    VX_FORWARD_CALL(sdl_function, ret, name, params, args)        \
  }
#include "platform/sdl_entry_points.inc"
#undef VX_SDL_FUNCTION

VX_SDL_UNLESS_UNLOADED(void, SDL_Quit, (void), (), )
VX_SDL_UNLESS_UNLOADED(void, SDL_QuitSubSystem, (Uint32 flags), (flags), )
VX_SDL_UNLESS_UNLOADED(Uint32, SDL_WasInit, (Uint32 flags), (flags), 0)

SDL_bool SDLCALL SDL_SetHint(const char* name, const char* value) {
  if (!sdl_loaded() && name != nullptr && value != nullptr) {
    std::lock_guard<std::mutex> lock(hints_mutex);
    if (!sdl_loaded()) {
      early_hints.emplace_back(name, value);
      return SDL_TRUE;
    }
  }
  VX_FORWARD_CALL(sdl_function, SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
}

}  // extern "C"
