#include "engine/engine_state.h"

#include "sound/sound_system.h"

namespace vx {
namespace {

std::unique_ptr<EngineState> g_state;

}  // namespace

EngineState& engine() {
  if (!g_state) g_state = std::make_unique<EngineState>();
  return *g_state;
}

void create_engine_state() { g_state = std::make_unique<EngineState>(); }

void destroy_engine_state() { g_state.reset(); }

}  // namespace vx
