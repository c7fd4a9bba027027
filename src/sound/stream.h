// One stream: a decoder, the stream's place in its file, its playback state,
// loop flag, volume and effects, and the frames it played last (for sample
// and FFT data). Positions count frames of the file's own rate and channels.
//
// Not thread-safe: the mixer calls every member with its lock held, render
// on the output's thread and the others on the script thread.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/sound_decoder.h"
#include "sound/effects.h"
#include "sound/sound_values.h"

namespace vx::sound {

class Stream {
 public:
  static constexpr int kMaxChannels = 8;
  static constexpr int kHistoryFrames = 32768;  // enough for the largest FFT

  // The decoder must have 1..kMaxChannels channels and a rate above 0.
  Stream(std::unique_ptr<SoundDecoder> decoder, int output_rate);
  ~Stream();

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  int64_t length() const { return length_; }  // frames; corrected when decoding ends elsewhere
  int64_t position() const { return position_; }

  ChannelState state() const { return state_; }
  // Plays from the current position; from the start when asked to restart or
  // when the stream has played to its end.
  bool play(bool restart);
  bool pause();  // false unless playing
  void stop();   // keeps the position
  // Moves to a frame in 0..length; false beyond it or when the decoder fails.
  bool seek(int64_t frame);

  uint32_t flags() const { return flags_; }
  // Changes the flags under `mask`; only the loop flag can change.
  void set_flags(uint32_t flags, uint32_t mask);

  float volume() const { return volume_; }
  void set_volume(float volume) { volume_ = volume; }

  // Effects run in priority order, higher first; equal priorities in the
  // order they were set.
  void add_effect(uint32_t handle, int priority, std::unique_ptr<Effect> effect);

  // When playing: renders `frames` frames at the output rate in stereo into
  // `scratch` (2 * frames floats), runs the effects and adds the result at
  // the stream's volume to `mix`. Ends the stream at the end of its data
  // unless it loops.
  void render(float* mix, float* scratch, int frames);

  // Frames played since the last start, stop or seek, at most kHistoryFrames.
  int recent_frame_count() const { return history_count_; }
  // Copies the last out.size() / channels frames played, oldest first; where
  // fewer have played the front of `out` is zero.
  void copy_recent(std::span<float> out) const;

 private:
  static constexpr int kChunkFrames = 1024;

  struct EffectSlot {
    uint32_t handle;
    int priority;
    std::unique_ptr<Effect> effect;
  };

  bool refill();
  bool fetch(float* frame, int64_t& index);
  bool advance();
  void finish();
  void clear_history();
  void remember(const float* frame);

  std::unique_ptr<SoundDecoder> decoder_;
  int rate_;
  int channels_;
  double step_;  // source frames per output frame
  int64_t length_;

  // Decoded frames not yet played: chunk_[chunk_pos_..chunk_frames_) are file
  // frames chunk_start_ + chunk_pos_ onwards.
  std::vector<float> chunk_;
  int64_t chunk_start_ = 0;
  int chunk_frames_ = 0;
  int chunk_pos_ = 0;

  // Playback: the frame at position_ and the one after it, with the
  // fractional distance between them.
  ChannelState state_ = ChannelState::stopped;
  bool primed_ = false;  // cur_ and next_ hold the frames at position_
  bool ended_ = false;   // played to the end of the data
  int64_t position_ = 0;
  float cur_[kMaxChannels] = {};
  float next_[kMaxChannels] = {};
  bool has_next_ = false;
  int64_t next_index_ = 0;
  double frac_ = 0.0;

  uint32_t flags_ = 0;
  float volume_ = 1.0f;
  std::vector<EffectSlot> effects_;

  std::vector<float> history_;  // ring of kHistoryFrames frames
  int history_pos_ = 0;
  int history_count_ = 0;
};

}  // namespace vx::sound
