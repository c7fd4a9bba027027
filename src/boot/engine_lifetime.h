// Creation and tear-down of the whole engine: the state of every module (the
// engine core, the feature modules text, util, image, pack and sound, and the
// script host), created in that order (fresh, zeroed) and destroyed in
// reverse (the Lua state closes first, its finalizers may still call into
// the modules), then the font cache goes. Creation also gives the script
// host the engine's message pump. Tests create them once per case.
#pragma once

namespace vx::boot {

void create_module_states();
void destroy_module_states();

// The tear-down at process exit: as destroy_module_states, but the window is
// closed first and the Lua state is left to the end of the process. A script
// may end the process from inside a call (os.exit), and a state cannot be
// closed while it runs.
void destroy_module_states_at_exit();

}  // namespace vx::boot
