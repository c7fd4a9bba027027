// Shared libraries opened the first time the engine needs them rather than
// at exec. Linked at build time, every library a game might use (SDL, GL,
// X11, fontconfig, FreeType) and everything they pull in would be mapped
// and relocated at every start, before the first line of the game's script,
// also for a game that never opens a window or draws a text.
//
// The engine calls such a library's functions under their own names: a file
// of the layer that uses the library defines each of them with VX_FORWARD,
// which looks the library's function up on the first call and calls it.
// The library's header declares the same names, so the compiler checks every
// forwarder's signature against it.
#pragma once
#include <atomic>
#include <initializer_list>
#include <mutex>
#include <string>
#include <vector>

namespace vx::libload {

class LazyLibrary {
 public:
  // `names`: the file names to try, in order. `global`: its symbols join
  // the process's global namespace (LuaJIT's ffi.C then finds them).
  LazyLibrary(std::initializer_list<const char*> names, bool global);

  // Opens the library unless it is open; false when none of the names
  // could be opened (then once a line on stderr says why).
  bool load();
  bool loaded() const { return handle_.load(std::memory_order_acquire) != nullptr; }

  // The library's function `name`, opening the library first. A library or
  // function that is missing ends the process with a message naming it:
  // callers for whom going on without the library makes sense ask load()
  // first.
  void* function(const char* name);

 private:
  std::vector<const char*> names_;
  bool global_;
  std::once_flag once_;
  std::atomic<void*> handle_{nullptr};
};

}  // namespace vx::libload

// The body of a forwarder of `name`: looks the function up through
// `lookup` (an expression taking the name, giving its address) on the first
// call, and calls it.
#define VX_FORWARD_CALL(lookup, ret, name, params, args)                      \
  static const auto function = reinterpret_cast<ret(*) params>(lookup(#name)); \
  return function args;

// Defines `name` (C linkage) as a call of the function that `lookup` gives
// for it, e.g. VX_FORWARD(gl.function, void, glEnd, (void), ()).
#define VX_FORWARD(lookup, ret, name, params, args) \
  extern "C" ret name params { VX_FORWARD_CALL(lookup, ret, name, params, args) }
