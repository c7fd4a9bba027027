#include "engine/engine_state.h"

#include <lua.hpp>

#include "platform/fonts.h"
#include "sound/sound_system.h"

namespace vx {
namespace {

std::unique_ptr<EngineState> g_state;

}  // namespace

// The script state goes first: finalizers it runs may still reach the
// objects of the other members.
EngineState::~EngineState() {
  if (L) lua_close(L);
}

EngineState& engine() {
  if (!g_state) g_state = std::make_unique<EngineState>();
  return *g_state;
}

void create_engine_state() { g_state = std::make_unique<EngineState>(); }

void destroy_engine_state() {
  g_state.reset();
  release_font_cache();
}

}  // namespace vx
