// Window-system queries the Windows compatibility library needs beyond what
// the game window offers: its title.
#pragma once
#include <string>

namespace vx::platform {

// The title of the window the GL context draws into, GBK; empty without one.
std::string current_window_title();

}  // namespace vx::platform
