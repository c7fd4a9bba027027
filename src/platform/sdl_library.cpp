// SDL2 is loaded the first time the engine calls one of its functions, not at
// exec: the distribution's SDL2 links every video and sound back end it
// supports (X11, Wayland, KMS/DRM, PulseAudio, ALSA, ...), about fifty
// libraries that a game which never opens a window or plays a sound would
// otherwise load and relocate at every start. Each SDL function the engine
// calls is defined here under its own name and forwards to the library's
// function, looked up once.
#include <dlfcn.h>

#include <SDL.h>
#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

std::atomic<void*> loaded_library{nullptr};

// Hints set while SDL is not loaded yet, in the order they were set.
std::mutex hints_mutex;
std::vector<std::pair<std::string, std::string>> early_hints;

void* sdl_symbol(void* handle, const char* name) {
  void* function = dlsym(handle, name);
  if (function == nullptr) {
    std::fprintf(stderr, "vxengine: %s has no function %s\n", kSdlLibrary, name);
    std::_Exit(EXIT_FAILURE);
  }
  return function;
}

void* sdl_library() {
  static std::once_flag once;
  std::call_once(once, [] {
    void* handle = dlopen(kSdlLibrary, RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
      std::fprintf(stderr, "vxengine: cannot load %s: %s\n", kSdlLibrary, dlerror());
      std::_Exit(EXIT_FAILURE);
    }
    const auto set_hint = reinterpret_cast<SDL_bool(SDLCALL*)(const char*, const char*)>(
        sdl_symbol(handle, "SDL_SetHint"));
    std::lock_guard<std::mutex> lock(hints_mutex);
    for (const auto& [name, value] : early_hints) set_hint(name.c_str(), value.c_str());
    early_hints.clear();
    loaded_library.store(handle);
  });
  return loaded_library.load();
}

void* sdl_function(const char* name) { return sdl_symbol(sdl_library(), name); }

bool sdl_loaded() { return loaded_library.load() != nullptr; }

}  // namespace

#define VX_SDL_FORWARD(ret, name, params, args)                                   \
  static const auto function = reinterpret_cast<ret(SDLCALL*) params>(sdl_function(#name)); \
  return function args;

extern "C" {

#define VX_SDL_FUNCTION(ret, name, params, args) \
  ret SDLCALL name params { VX_SDL_FORWARD(ret, name, params, args) }
// Shutting down and asking what is running must not load the library when
// nothing ever started it.
#define VX_SDL_UNLESS_UNLOADED(ret, name, params, args, unloaded) \
  ret SDLCALL name params {                                       \
    if (!sdl_loaded()) return unloaded;                           \
    VX_SDL_FORWARD(ret, name, params, args)                       \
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
  VX_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))
}

}  // extern "C"
