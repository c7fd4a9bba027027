#include "engine/engine_state.h"

#include "platform/fonts.h"
#include "script/script_host.h"
#include "sound/sound_system.h"

namespace vx {
namespace {

std::unique_ptr<EngineState> g_state;

}  // namespace

EngineState& engine() {
  if (!g_state) g_state = std::make_unique<EngineState>();
  return *g_state;
}

void create_engine_state() {
  g_state = std::make_unique<EngineState>();
  script::create_host();
}

void destroy_engine_state() {
  script::destroy_host();
  g_state.reset();
  platform::release_font_cache();
}

void destroy_engine_state_at_exit() {
  // A game that ends with os.exit leaves its window open: close it before
  // the objects and libraries under it.
  if (g_state && g_state->window_created) g_state->window.destroy();
  script::host().L = nullptr;
  destroy_engine_state();
}

}  // namespace vx
