#include "engine/engine_state.h"

#include "platform/module_instance.h"

namespace vx::engine {
namespace {

platform::ModuleInstance<EngineState> g_state;

}  // namespace

EngineState& state() { return g_state.get(); }

void create_state() { g_state.create(); }

void destroy_state() { g_state.destroy(); }

}  // namespace vx::engine
