// Creation and tear-down of the whole engine: the engine core, the feature
// modules' states and the script host, created in that order (fresh, zeroed)
// and destroyed in reverse (the Lua state closes first, its finalizers may
// still call into the modules), then the font cache goes. Creation also
// gives the script host the engine's message pump. Tests create one per
// case.
#pragma once

namespace vx::boot {

void create_engine_state();
void destroy_engine_state();

// The tear-down at process exit: as destroy_engine_state, but the window is
// closed first and the Lua state is left to the end of the process. A script
// may end the process from inside a call (os.exit), and a state cannot be
// closed while it runs.
void destroy_engine_state_at_exit();

}  // namespace vx::boot
