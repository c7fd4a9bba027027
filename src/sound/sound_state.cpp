#include "sound/sound_state.h"

#include <memory>

namespace vx::sound {
namespace {

std::unique_ptr<SoundState> g_state;

}  // namespace

SoundState& state() {
  if (!g_state) g_state = std::make_unique<SoundState>();
  return *g_state;
}

void create_state() { g_state = std::make_unique<SoundState>(); }

void destroy_state() { g_state.reset(); }

}  // namespace vx::sound
