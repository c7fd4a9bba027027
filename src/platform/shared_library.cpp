/*
 * Wraps dlopen, dlsym and dlclose; each library is bound at once and its symbols are visible to
 * later lookups.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace vx::platform {

void* open_shared_library(const std::string& native_name, std::string* error) {
  void* library = dlopen(native_name.c_str(), RTLD_NOW | RTLD_GLOBAL);
  if (!library && error) {
    const char* reason = dlerror();
    *error = reason ? reason : "unknown error";
  }
  return library;
}

void* shared_library_symbol(void* library, const char* name) {
  return dlsym(library ? library : RTLD_DEFAULT, name);
}

void close_shared_library(void* library) {
  // A null handle is ignored, so the result of a failed open can be closed.
  if (library) dlclose(library);
}

}  // namespace vx::platform
