/*
 * Builds the mixer and an output whose render callback pulls from it.
 */
#include "sound/sound_system.h"

#include <cstdio>

#include "platform/audio_output.h"

namespace vx::sound {

SoundSystem::SoundSystem() = default;

SoundSystem::~SoundSystem() = default;

bool SoundSystem::init(int device, int rate) {
  if (mixer_ || (device != -1 && device != 0) || rate < 1 || rate > kMaxRate) return false;
  auto mixer = std::make_unique<Mixer>(rate);
  // Holds the mixer by raw pointer; output_ is destroyed before mixer_, so the callback never
  // outlives it.
  auto render = [m = mixer.get()](float* stereo, int frames) { m->render(stereo, frames); };
  std::unique_ptr<platform::AudioOutput> output;
  if (device == -1) {
    output = platform::open_device_output(rate, kBufferFrames, render);
    if (!output) std::fprintf(stderr, "SOUND: playing without a device\n");
  }
  if (!output) output = platform::open_null_output(rate, kBufferFrames, render);
  // Both are stored only here, so mixer() stays null until init succeeds.
  mixer_ = std::move(mixer);
  output_ = std::move(output);
  return true;
}

}  // namespace vx::sound
