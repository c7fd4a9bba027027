// The sound system of the process: the mixer and the output that plays it.
// Created by the first BASS_Init and kept until the engine state goes.
#pragma once
#include <memory>

#include "sound/mixer.h"

namespace vx::platform {
class AudioOutput;
}

namespace vx::sound {

class SoundSystem {
 public:
  static constexpr int kBufferFrames = 512;  // 11.6 ms at 44100 Hz
  static constexpr int kMaxRate = 384000;

  SoundSystem();
  ~SoundSystem();

  // Opens the output and the mixer at `rate`: device -1 is the system's
  // default device, falling back to the null output (sound plays on, silent)
  // when there is none; device 0 is the null output. False when already
  // open, for any other device number or a rate outside 1..kMaxRate.
  bool init(int device, int rate);

  // Null until init succeeded.
  Mixer* mixer() { return mixer_.get(); }

 private:
  std::unique_ptr<Mixer> mixer_;
  std::unique_ptr<platform::AudioOutput> output_;  // declared last: stops before the mixer goes
};

}  // namespace vx::sound
