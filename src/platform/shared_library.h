// Shared libraries opened at run time: the Windows compatibility library
// (its symbols in the global namespace, so LuaJIT's ffi.C finds them) and
// the libraries scripts load through LoadLibraryA.
#pragma once
#include <string>

namespace vx::platform {

// Opens the library with its symbols global; null on failure, with the
// system's reason in `error` when given.
void* open_shared_library(const std::string& native_name, std::string* error = nullptr);
// A symbol of the library, or of everything loaded when `library` is null.
void* shared_library_symbol(void* library, const char* name);
void close_shared_library(void* library);

}  // namespace vx::platform
