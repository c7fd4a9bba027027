#include "sound/stream.h"

#include <algorithm>

#include "sound/sample_loops.h"

namespace vx::sound {

Stream::Stream(std::unique_ptr<codec::SoundDecoder> decoder, int output_rate, RingMemory& rings)
    : decoder_(std::move(decoder)),
      rate_(decoder_->rate()),
      channels_(decoder_->channels()),
      output_rate_(output_rate),
      step_whole_(rate_ / output_rate),
      step_part_(rate_ % output_rate),
      length_(decoder_->frames()),
      ring_memory_(rings.take(static_cast<size_t>(kRingFrames + 1) * channels_)),
      ring_(ring_memory_->data()) {}

Stream::~Stream() = default;

bool Stream::play(bool restart) {
  if ((restart || ended_) && !seek(0)) return false;
  prime();
  state_ = ChannelState::playing;
  return true;
}

void Stream::prime() {
  if (chunk_frames_ == 0 && !at_end_) refill();
}

bool Stream::pause() {
  if (state_ != ChannelState::playing) return false;
  state_ = ChannelState::paused;
  return true;
}

void Stream::stop() {
  state_ = ChannelState::stopped;
  clear_history();
}

bool Stream::seek(int64_t frame) {
  if (frame < 0 || frame > length_ || !decoder_->seek(frame)) return false;
  decode_pos_ = frame;
  decoded_start_ = frame;
  chunk_frames_ = 0;
  carried_ = 0;
  at_end_ = false;
  cursor_ = 0;
  cursor_part_ = 0;
  position_ = frame;
  ended_ = false;
  clear_history();
  return true;
}

void Stream::set_flags(uint32_t flags, uint32_t mask) {
  mask &= kSampleLoop;
  flags_ = (flags_ & ~mask) | (flags & mask);
}

void Stream::add_effect(uint32_t handle, int priority, std::unique_ptr<Effect> effect) {
  auto after = std::find_if(effects_.begin(), effects_.end(), [&](const EffectSlot& s) { return s.priority < priority; });
  effects_.insert(after, EffectSlot{handle, priority, std::move(effect)});
}

void Stream::render(float* mix, float* scratch, int frames) {
  if (state_ != ChannelState::playing) return;
  // At the output's rate and without effects the frames go straight into
  // the mix: the same sums as through the scratch, in one pass.
  const bool same_rate = rate_ == output_rate_;
  const bool straight = same_rate && effects_.empty();
  float* out = straight ? mix : scratch;
  int done = 0;
  while (done < frames) {
    if (cursor_ >= chunk_frames_ - 1 && !at_end_) {
      refill();
    } else if (cursor_ >= chunk_frames_) {
      finish();
      break;
    } else {
      done += same_rate ? take_same_rate(out + 2 * done, frames - done, straight)
                        : resample(out + 2 * done, frames - done);
    }
  }
  if (state_ == ChannelState::playing) {
    remember_played(std::min(cursor_, chunk_frames_));
    position_ = index_of(cursor_);
  }
  if (straight) return;
  std::fill(scratch + 2 * done, scratch + 2 * frames, 0.0f);

  for (EffectSlot& slot : effects_) slot.effect->process(scratch, frames);
  add_scaled(mix, scratch, 2 * frames, volume_);
}

// Interpolates linearly between the chunk's frames at the cursor while the
// frame after it is in the chunk; at the end of the data the last frame is
// held until the cursor passes it. Returns the stereo frames written.
int Stream::resample(float* out, int frames) {
  const int channels = channels_;
  const int last = chunk_frames_ - 1;
  const float part_scale = 1.0f / static_cast<float>(output_rate_);
  int i = cursor_;
  int part = cursor_part_;
  auto step = [&] {
    i += step_whole_;
    part += step_part_;
    if (part >= output_rate_) {
      part -= output_rate_;
      ++i;
    }
  };
  int n = 0;
  for (; n < frames && i < last; ++n, step()) {
    const float t = static_cast<float>(part) * part_scale;
    const float* a = ring_frame(ring_index(i));
    const float* b = a + channels;  // the ring's last frame is followed by a copy of its first
    const float left = a[0] + (b[0] - a[0]) * t;
    out[2 * n] = left;
    out[2 * n + 1] = channels == 1 ? left : a[1] + (b[1] - a[1]) * t;
  }
  if (at_end_) {
    const float* a = ring_frame(ring_index(last));
    for (; n < frames && i == last; ++n, step()) {
      out[2 * n] = a[0];
      out[2 * n + 1] = channels == 1 ? a[0] : a[1];
    }
  }
  cursor_ = i;
  cursor_part_ = part;
  return n;
}

// resample at the output's own rate: every frame as it is, in stereo,
// written to `out`, or with `add` added to it at the stream's volume. Takes
// the frames up to the ring's end; the caller comes back for the rest.
int Stream::take_same_rate(float* out, int frames, bool add) {
  const int channels = channels_;
  // resample stops before the chunk's last frame unless the data ends there.
  const int end = at_end_ ? chunk_frames_ : chunk_frames_ - 1;
  const int at = ring_index(cursor_);
  const int n = std::max(0, std::min({frames, end - cursor_, kRingFrames - at}));
  const float* a = ring_frame(at);
  const float volume = volume_;
  if (channels == 2 && add) {
    add_scaled(out, a, 2 * n, volume);
  } else if (channels == 2) {
    std::copy(a, a + 2 * n, out);
  } else if (channels == 1 && add) {
    add_mono_scaled(out, a, n, volume);
  } else {
    for (int k = 0; k < n; ++k, a += channels) {
      const float left = a[0], right = channels == 1 ? a[0] : a[1];
      if (add) {
        out[2 * k] += left * volume;
        out[2 * k + 1] += right * volume;
      } else {
        out[2 * k] = left;
        out[2 * k + 1] = right;
      }
    }
  }
  cursor_ += n;
  return n;
}

// Makes room for the frames after the cursor: the played frames go to the
// history, the chunk then starts at the frame at the cursor (if the chunk
// still holds it) and the decoder writes the frames after it. At the end of
// the data the length becomes where the data really ended and a looping
// stream starts over; otherwise the chunk is marked as the last.
void Stream::refill() {
  const int keep_from = std::min(cursor_, chunk_frames_);
  remember_played(keep_from);
  const int keep = chunk_frames_ - keep_from;  // 0 or 1
  if (keep) carry_index_ = index_of(keep_from);
  chunk_start_ = ring_index(keep_from);
  cursor_ -= keep_from;
  carried_ = keep;
  chunk_frames_ = keep;
  played_mark_ = 0;

  const int free = ring_index(keep);
  int64_t got = decode(free);
  if (got == 0) {
    length_ = decode_pos_;
    if ((flags_ & kSampleLoop) && decoder_->seek(0)) {
      decode_pos_ = 0;
      got = decode(free);
    }
  }
  decoded_start_ = decode_pos_ - got;
  chunk_frames_ = keep + static_cast<int>(got);
  at_end_ = got == 0;
}

// Decodes up to a chunk into the ring from ring frame `at` on, not past the
// ring's end. The history (kHistoryFrames before the chunk's start) is out
// of reach: the chunk's carried frame and a chunk after it take at most
// kChunkFrames + 1 of the ring's other frames. Samples are limited to -1..1
// (and a damaged file's NaNs silenced), as decoding to 16-bit PCM would,
// unless the decoder's are by nature.
int64_t Stream::decode(int at) {
  float* out = ring_frame(at);
  const int64_t got = decoder_->read(out, std::min(kChunkFrames, kRingFrames - at));
  if (!decoder_->limited()) scale_and_limit(out, static_cast<int>(got * channels_), 1.0f);
  if (at == 0 && got > 0) std::copy_n(out, channels_, ring_frame(kRingFrames));
  decode_pos_ += got;
  length_ = std::max(length_, decode_pos_);
  return got;
}

int Stream::ring_index(int chunk_frame) const {
  const int i = chunk_start_ + chunk_frame;
  return i >= kRingFrames ? i - kRingFrames : i;
}

int64_t Stream::index_of(int chunk_frame) const {
  return chunk_frame < carried_ ? carry_index_ : decoded_start_ + (chunk_frame - carried_);
}

void Stream::finish() {
  remember_played(chunk_frames_);
  ended_ = true;
  state_ = ChannelState::stopped;
  position_ = length_;
}

void Stream::clear_history() {
  history_count_ = 0;
  played_mark_ = std::min(cursor_, chunk_frames_);
}

// Counts the chunk's frames from the last mark up to `up_to` into the
// history; they stay where they are in the ring.
void Stream::remember_played(int up_to) {
  history_count_ = std::min(history_count_ + std::max(up_to - played_mark_, 0), kHistoryFrames);
  played_mark_ = std::max(played_mark_, up_to);
}

void Stream::copy_recent(std::span<float> out) const {
  const int wanted = static_cast<int>(out.size() / channels_);
  const int have = std::min(wanted, history_count_);
  std::fill(out.begin(), out.end(), 0.0f);
  float* dest = out.data() + static_cast<size_t>(wanted - have) * channels_;
  int frame = ring_index(played_mark_) - have;
  if (frame < 0) frame += kRingFrames;
  for (int copied = 0; copied < have;) {
    const int run = std::min(have - copied, kRingFrames - frame);
    std::copy_n(ring_ + static_cast<size_t>(frame) * channels_, static_cast<size_t>(run) * channels_,
                dest + static_cast<size_t>(copied) * channels_);
    copied += run;
    frame = 0;
  }
}

}  // namespace vx::sound
