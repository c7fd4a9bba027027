/*
 * Keeps the module's single SoundState, reachable through state() between create_state and
 * destroy_state.
 */
#include "sound/sound_state.h"

#include "platform/module_instance.h"

namespace vx::sound {
namespace {

platform::ModuleInstance<SoundState> g_state;

}  // namespace

SoundState& state() { return g_state.get(); }

void create_state() { g_state.create(); }

void destroy_state() { g_state.destroy(); }

}  // namespace vx::sound
