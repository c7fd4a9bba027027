// A game installed where it cannot write (under /usr, a read-only image, a
// package) still keeps its settings, saves, screenshots and INI files:
// Windows games write beside their executable, so when the game folder is
// not writable, files written in it go to a per-user save folder,
// $XDG_DATA_HOME/<game> (~/.local/share/<game> without the variable), and
// reads look there first, as Windows' own store does for programs in
// protected folders. A writable game folder is used as it is.
#pragma once
#include <string>

namespace vx::platform {

// Decides once at start-up: `native_folder` is the game folder, `name` the
// game's name (its file or folder name). True when the save folder is used.
bool use_save_folder_if_read_only(const std::string& native_folder, const std::string& name);

// The save folder in use (native, no trailing "/"), or empty.
const std::string& save_folder();

// Where a native path inside the read-only game folder lives in the save
// folder; empty for paths elsewhere or when no save folder is in use.
std::string save_folder_twin(const std::string& native_path);

}  // namespace vx::platform
