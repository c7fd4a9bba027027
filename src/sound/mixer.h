// The mixer: every stream by its handle, the output volume, and the render
// function the audio output pulls from. It holds the semantics of the sound
// library games call: handles are never 0 and never reused; a call with a
// handle that is not (or no longer) a stream fails with the library's error
// values (0 handles, -1 positions and lengths, false).
//
// Thread-safety: one mutex guards everything. render runs on the output's
// thread; the other members run on the script thread. Files are opened and
// effects built outside the lock, so the output waits only for short work.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sound/ring_memory.h"
#include "sound/sound_values.h"

namespace vx::codec {
class SoundDecoder;
}

namespace vx::sound {

class Stream;

class Mixer {
 public:
  explicit Mixer(int rate);
  ~Mixer();

  int rate() const { return rate_; }

  // Streams: from encoded bytes, a file named in GBK (found as the platform's
  // path function finds it), or an open decoder. 0 when the data is not a
  // sound we can play.
  uint32_t create_stream(std::unique_ptr<codec::SoundDecoder> decoder);
  uint32_t create_stream_memory(std::string bytes);
  uint32_t create_stream_file(std::string_view gbk_path);
  bool free_stream(uint32_t handle);

  bool play(uint32_t handle, bool restart);
  bool pause(uint32_t handle);
  bool stop(uint32_t handle);
  // Stopped for a handle that is not a stream.
  ChannelState state(uint32_t handle) const;

  // Byte positions and lengths count the stream's decoded 16-bit PCM at the
  // file's own rate and channel count.
  int64_t length(uint32_t handle) const;
  int64_t position(uint32_t handle) const;
  bool set_position(uint32_t handle, int64_t bytes);
  // Whole frames in bytes; -1 for a bad handle, a negative or NaN time.
  int64_t seconds_to_bytes(uint32_t handle, double seconds) const;
  // -1 for a bad handle or a negative byte count.
  double bytes_to_seconds(uint32_t handle, int64_t bytes) const;

  // Changes the flags under `mask` (only the loop flag changes) and returns
  // the channel's flags, -1 for a bad handle.
  int64_t flags(uint32_t handle, uint32_t flags, uint32_t mask);
  // Only the volume attribute: 0 silent, 1 full, more amplifies.
  bool set_attribute(uint32_t handle, int attribute, float value);
  // An effect of one of the nine types with its default parameters; 0 for a
  // bad handle or an unknown type.
  uint32_t set_fx(uint32_t handle, int type, int priority);

  // Sample data as floats in -1..1, or FFT data (see spectrum.h), never more
  // than out.size() values. A byte count asks for the latest samples of the
  // channel, counted as 16-bit samples (as 32-bit ones with the float or
  // fixed flag); 0 asks how many bytes are at hand. Returns the bytes
  // delivered in those units (for FFTs, 4 per value written), -1 for a bad
  // handle or an unknown FFT size.
  int64_t get_data(uint32_t handle, uint32_t request, std::span<float> out) const;

  // Output volume 0..1; anything else is refused.
  bool set_volume(float volume);
  float volume() const;

  // Mixes `frames` stereo frames of every playing stream into `out`.
  void render(float* out, int frames);

 private:
  static constexpr int kBlockFrames = 1024;

  // With the lock held: the index of the stream in streams_, or where it
  // would go.
  size_t place(uint32_t handle) const;
  Stream* find(uint32_t handle) const;  // with the lock held
  uint32_t next_handle();

  const int rate_;
  mutable std::mutex mutex_;
  RingMemory rings_;  // before streams_: outlives them
  // By handle, in a vector: the output's callback walks it for every block.
  std::vector<std::pair<uint32_t, std::unique_ptr<Stream>>> streams_;
  uint32_t last_handle_ = 0;
  float volume_ = 1.0f;
  std::vector<float> scratch_;  // one stream's block of kBlockFrames stereo frames
};

}  // namespace vx::sound
