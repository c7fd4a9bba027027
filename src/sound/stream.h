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

#include "codec/sound_decoder.h"
#include "sound/effects.h"
#include "sound/ring_memory.h"
#include "sound/sound_values.h"

namespace vx::sound {

class Stream {
 public:
  static constexpr int kMaxChannels = 8;
  static constexpr int kHistoryFrames = 32768;  // enough for the largest FFT
  static constexpr int kChunkFrames = 1024;     // decoded at a time
  // Decoded frames live in one ring that holds the history behind the play
  // cursor and the chunk around it, with room for a chunk more: decoding
  // writes each chunk where it is mixed and remembered from.
  static constexpr int kRingFrames = kHistoryFrames + 2 * kChunkFrames;

  // The decoder must have 1..kMaxChannels channels and a rate above 0. The
  // stream's decoded frames go to memory taken from `rings`, which must
  // outlive it.
  Stream(std::unique_ptr<codec::SoundDecoder> decoder, int output_rate, RingMemory& rings);
  ~Stream();

  int rate() const { return rate_; }
  int channels() const { return channels_; }
  int64_t length() const { return length_; }  // frames; corrected when decoding ends elsewhere
  int64_t position() const { return position_; }

  ChannelState state() const { return state_; }
  // Plays from the current position; from the start when asked to restart or
  // when the stream has played to its end.
  bool play(bool restart);
  // Decodes the first chunk ahead of the first render, when there is none
  // yet (a new stream, or one moved to another place): the work of starting
  // to play is then done where play is called, not in the output's callback.
  void prime();
  bool pause();  // false unless playing
  void stop();   // keeps the position
  // Moves to a frame in 0..length; false beyond it or when the decoder fails.
  bool seek(int64_t frame);

  uint32_t flags() const { return flags_; }
  // Changes the flags under `mask`; only the loop flag can change.
  void set_flags(uint32_t flags, uint32_t mask);

  void set_volume(float volume) { volume_ = volume; }

  // Effects run in priority order, higher first; equal priorities in the
  // order they were set.
  void add_effect(uint32_t handle, int priority, std::unique_ptr<Effect> effect);

  // When playing: renders `frames` frames at the output rate in stereo into
  // `scratch` (2 * frames floats; mono plays on both sides, of more channels
  // the first two are heard), runs the effects and adds the result at the
  // stream's volume to `mix` (at the output's rate without effects, straight
  // into `mix`, with the same result). Ends the stream at the end of its
  // data unless it loops.
  void render(float* mix, float* scratch, int frames);

  // Frames played since the last start, stop or seek, at most kHistoryFrames.
  int recent_frame_count() const { return history_count_; }
  // Copies the last out.size() / channels frames played, oldest first; where
  // fewer have played the front of `out` is zero.
  void copy_recent(std::span<float> out) const;

 private:
  struct EffectSlot {
    uint32_t handle;
    int priority;
    std::unique_ptr<Effect> effect;
  };

  int resample(float* out, int frames);
  int take_same_rate(float* out, int frames, bool add);
  void refill();
  int64_t decode(int at);
  int ring_index(int chunk_frame) const;
  float* ring_frame(int ring_index) { return ring_ + static_cast<size_t>(ring_index) * channels_; }
  int64_t index_of(int chunk_frame) const;
  void remember_played(int up_to);
  void finish();
  void clear_history();

  std::unique_ptr<codec::SoundDecoder> decoder_;
  int rate_;
  int channels_;
  // Source frames per output frame: step_whole_ + step_part_ / output_rate_.
  int output_rate_;
  int step_whole_;
  int step_part_;
  int64_t length_;
  int64_t decode_pos_ = 0;  // file frame the decoder reads next

  // kRingFrames frames and one more after them: a copy of the first, so
  // that a frame and the next are side by side also where the ring wraps.
  // In memory that is in place before the stream plays, so that decoding
  // never waits for a page in the output's callback.
  std::unique_ptr<RingMemory::Slot> ring_memory_;
  float* ring_;

  // The chunk: the decoded frames around the play cursor, from ring frame
  // chunk_start_ on (wrapping at the ring's end). It may begin with one
  // frame carried over from the previous chunk (file frame carry_index_);
  // the frames decoded after it are file frames decoded_start_ onwards (a
  // looping stream starts over right after the carried frame).
  int chunk_start_ = 0;
  int chunk_frames_ = 0;
  int carried_ = 0;  // 0 or 1
  int64_t carry_index_ = 0;
  int64_t decoded_start_ = 0;
  bool at_end_ = false;  // no frames after the chunk's
  // Play position in the chunk: frame cursor_ plus cursor_part_ / output_rate_.
  int cursor_ = 0;
  int cursor_part_ = 0;
  // Chunk frames before this one are in the history: the history_count_
  // ring frames before it, at most kHistoryFrames.
  int played_mark_ = 0;
  int history_count_ = 0;

  ChannelState state_ = ChannelState::stopped;
  bool ended_ = false;  // played to the end of the data
  int64_t position_ = 0;

  uint32_t flags_ = 0;
  float volume_ = 1.0f;
  std::vector<EffectSlot> effects_;
};

}  // namespace vx::sound
