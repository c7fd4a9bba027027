// The sound module's state: the sound system, created by BASS_Init (closing
// it stops the output). Script functions reach it through state().
#pragma once
#include <memory>

#include "sound/sound_system.h"

namespace vx::sound {

struct SoundState {
  std::unique_ptr<SoundSystem> system;
};

SoundState& state();

// Creates the state (no sound system yet) and destroys it, closing the
// sound system if one was made.
void create_state();
void destroy_state();

}  // namespace vx::sound
