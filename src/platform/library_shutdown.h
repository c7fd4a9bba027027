// What SDL and fontconfig keep for the whole process (SDL's subsystems and
// its D-Bus connection, fontconfig's configuration and caches), released
// once at exit.
#pragma once

namespace vx::platform {

// Quits SDL and then fontconfig. Call it after every window, sound device
// and font object is gone; nothing of either library may be used after it.
void release_shared_libraries();

}  // namespace vx::platform
