/*
 * Keeps the pack module's single PackState in a module instance that create_state and
 * destroy_state make and remove.
 */
#include "pack/pack_state.h"

#include "platform/module_instance.h"

namespace vx::pack {
namespace {

platform::ModuleInstance<PackState> g_state;

}  // namespace

PackState& state() { return g_state.get(); }

void create_state() { g_state.create(); }

void destroy_state() { g_state.destroy(); }

}  // namespace vx::pack
