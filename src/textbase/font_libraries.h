// FreeType and fontconfig, opened when the first font is opened or looked
// up rather than at exec (see libload/lazy_library.h); fonts.cpp calls them
// under their own names once the load succeeded. Without them fonts are
// found and drawn nowhere: the engine goes on without text.
#pragma once

namespace vx::textbase {

bool load_freetype();
bool load_fontconfig();
bool fontconfig_loaded();

}  // namespace vx::textbase
