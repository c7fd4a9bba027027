/*
 * Opens a library once on first use, trying each name in turn, and resolves functions from it,
 * ending the process on failure.
 */
#include "libload/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace vx::libload {

LazyLibrary::LazyLibrary(std::initializer_list<const char*> names, bool global) : names_(names), global_(global) {}

bool LazyLibrary::load() {
  // call_once makes every thread wait for a single attempt, and a failed attempt is never retried.
  std::call_once(once_, [this] {
    std::string reasons;
    for (const char* name : names_) {
      if (void* handle = dlopen(name, RTLD_NOW | (global_ ? RTLD_GLOBAL : RTLD_LOCAL))) {
        // Release pairs with the acquire in loaded() and function(), so a thread that sees the
        // handle sees the opened library.
        handle_.store(handle, std::memory_order_release);
        return;
      }
      reasons += reasons.empty() ? "" : "; ";
      reasons += dlerror();
    }
    std::fprintf(stderr, "vxengine: cannot load %s: %s\n", names_.front(), reasons.c_str());
  });
  return loaded();
}

void* LazyLibrary::function(const char* name) {
  // _Exit ends the process without running atexit handlers or static destructors.
  if (!load()) std::_Exit(EXIT_FAILURE);
  void* function = dlsym(handle_.load(std::memory_order_acquire), name);
  if (function == nullptr) {
    std::fprintf(stderr, "vxengine: %s has no function %s\n", names_.front(), name);
    std::_Exit(EXIT_FAILURE);
  }
  return function;
}

}  // namespace vx::libload
