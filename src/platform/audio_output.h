// The sound output: a device that pulls interleaved stereo float frames from
// a render function on a thread of its own, at a fixed rate. Two kinds: the
// system's audio device through SDL, and a null output that pulls at the same
// pace and discards the sound, for machines without a device.
#pragma once
#include <functional>
#include <memory>

namespace vx::platform {

// Fills `frames` stereo frames (2 * frames floats). Called on the output's
// thread; it must not block for long.
using AudioRender = std::function<void(float* stereo, int frames)>;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;  // stops the thread: render is never called afterwards
};

// The default device of the system's audio (SDL chooses the driver; the
// environment setting SDL_AUDIODRIVER picks one, e.g. "disk" writes the raw
// float samples to the file named by SDL_DISKAUDIOFILE). Null when no device
// can be opened.
std::unique_ptr<AudioOutput> open_device_output(int rate, int buffer_frames, AudioRender render);

// Pulls from `render` in real time and throws the sound away.
std::unique_ptr<AudioOutput> open_null_output(int rate, int buffer_frames, AudioRender render);

}  // namespace vx::platform
