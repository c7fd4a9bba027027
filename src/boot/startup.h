// Start-up in the two run modes and the final shut down.
#pragma once
#include <lua.hpp>

#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"

namespace vx::boot {

// The two run modes return when the game has ended; main then calls
// shut_down() and ends the process with exit_status().

// Debug mode: libraries from the library file (GBK path), then main.lua.
void debug_start(const std::string& library_file);

// The compressed block of the game bundle appended to the game file (our
// own executable, or the file `vxtool play` names; it points into the
// mapped file), when there is one.
struct OwnBundle {
  platform::MappedFile file;
  std::string_view block;
};
std::optional<OwnBundle> find_own_bundle();

// Packaged mode: the bundle appended to the game file, then "main".
// Without one the player is told that there is no game to run.
void packaged_start(std::optional<OwnBundle> own);

// The process's exit status: 1 once a script error has been reported, else
// the code a quit request carried (PostQuitMessage's), 0 for a normal end.
int exit_status();

// Closes the window if there is one.
void shut_down();

// Loads one library piece: runs its Lib_Main_ chunk and files its class
// files in the library store.
void load_library_piece(lua_State* L, std::string_view bytes);

}  // namespace vx::boot
