// A game stuck in a script function (an endless loop in "屏幕逻辑", say)
// never comes back to the frame loop, so a close request never reaches it;
// LuaJIT runs no hooks inside compiled loops, so the script cannot be
// stopped from inside either. A second thread watches the script calls the
// engine makes: when a close signal (SIGINT, SIGTERM) has waited while one
// call has run for seconds, it says on standard error (and in error.txt in
// debug mode) which script function the game is stuck in, with the script
// line when a Lua hook can still tell it, and ends the process with that
// signal's status. A call that is merely slow finishes and takes the
// signal as a close request as usual.
#pragma once
#include <lua.hpp>

namespace vx::script {

// How long a script call must have run before a waiting signal ends the
// game, and how long the signal must have waited.
inline constexpr int kStuckCallMs = 3000;
inline constexpr int kSignalWaitMs = 300;

// Marks the engine's call into the named script function (a UTF-8 literal)
// for the time the object lives; calls nest.
class WatchedCall {
 public:
  explicit WatchedCall(const char* utf8_name);
  ~WatchedCall();
  WatchedCall(const WatchedCall&) = delete;
  WatchedCall& operator=(const WatchedCall&) = delete;

 private:
  const char* outer_name_;
  long long outer_since_;
};

// Names the script function now running inside the current watched call
// (the frame function runs two).
void rename_watched_call(const char* utf8_name);

// Starts the watching thread for `L` (once; it lives until the process ends).
void start_stuck_watch(lua_State* L);

}  // namespace vx::script
