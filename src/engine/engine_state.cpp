#include "engine/engine_state.h"

#include <memory>

namespace vx::engine {
namespace {

std::unique_ptr<EngineState> g_state;

}  // namespace

EngineState& state() {
  if (!g_state) g_state = std::make_unique<EngineState>();
  return *g_state;
}

void create_state() { g_state = std::make_unique<EngineState>(); }

void destroy_state() { g_state.reset(); }

}  // namespace vx::engine
