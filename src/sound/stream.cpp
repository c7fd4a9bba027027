#include "sound/stream.h"

#include <algorithm>

namespace vx::sound {
namespace {

// Frames are a handful of floats: a plain loop beats a call to memcpy.
void copy_frame(float* to, const float* from, int channels) {
  for (int c = 0; c < channels; ++c) to[c] = from[c];
}

}  // namespace

Stream::Stream(std::unique_ptr<codec::SoundDecoder> decoder, int output_rate)
    : decoder_(std::move(decoder)),
      rate_(decoder_->rate()),
      channels_(decoder_->channels()),
      output_rate_(output_rate),
      step_whole_(rate_ / output_rate),
      step_part_(rate_ % output_rate),
      length_(decoder_->frames()),
      chunk_(static_cast<size_t>(kChunkFrames + 1) * channels_),
      history_(static_cast<size_t>(kHistoryFrames) * channels_) {}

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
  for (int i = 0; i < 2 * frames; ++i) mix[i] += scratch[i] * volume_;
}

// Interpolates linearly between the chunk's frames at the cursor while the
// frame after it is in the chunk; at the end of the data the last frame is
// held until the cursor passes it. Returns the stereo frames written.
int Stream::resample(float* out, int frames) {
  const float* src = chunk_.data();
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
    const float* a = src + i * channels;
    const float* b = a + channels;
    const float left = a[0] + (b[0] - a[0]) * t;
    out[2 * n] = left;
    out[2 * n + 1] = channels == 1 ? left : a[1] + (b[1] - a[1]) * t;
  }
  if (at_end_) {
    const float* a = src + last * channels;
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
// written to `out`, or with `add` added to it at the stream's volume.
int Stream::take_same_rate(float* out, int frames, bool add) {
  const int channels = channels_;
  // resample stops before the chunk's last frame unless the data ends there.
  const int end = at_end_ ? chunk_frames_ : chunk_frames_ - 1;
  const int n = std::max(0, std::min(frames, end - cursor_));
  const float* a = chunk_.data() + static_cast<size_t>(cursor_) * channels;
  const float volume = volume_;
  if (channels == 2 && add) {
    for (int k = 0; k < 2 * n; ++k) out[k] += a[k] * volume;
  } else if (channels == 2) {
    std::copy(a, a + 2 * n, out);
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
// history, the frame at the cursor (if the chunk still holds it) moves to
// the front, and the decoder fills the rest. At the end of the data the
// length becomes where the data really ended and a looping stream starts
// over; otherwise the chunk is marked as the last.
void Stream::refill() {
  const int keep_from = std::min(cursor_, chunk_frames_);
  remember_played(keep_from);
  const int keep = chunk_frames_ - keep_from;  // 0 or 1
  if (keep) {
    carry_index_ = index_of(keep_from);
    copy_frame(chunk_.data(), chunk_.data() + keep_from * channels_, channels_);
  }
  cursor_ -= keep_from;
  carried_ = keep;
  chunk_frames_ = keep;
  played_mark_ = 0;

  float* free = chunk_.data() + keep * channels_;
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

// Decodes up to a chunk. Samples are limited to -1..1 (and a damaged file's
// NaNs silenced), as decoding to 16-bit PCM would.
int64_t Stream::decode(float* out) {
  const int64_t got = decoder_->read(out, kChunkFrames);
  for (int64_t i = 0; i < got * channels_; ++i) {
    const float v = out[i];
    out[i] = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v == v ? v : 0.0f;
  }
  decode_pos_ += got;
  length_ = std::max(length_, decode_pos_);
  return got;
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
  history_pos_ = 0;
  history_count_ = 0;
  played_mark_ = std::min(cursor_, chunk_frames_);
}

// Adds the chunk's frames from the last mark up to `up_to` to the history.
void Stream::remember_played(int up_to) {
  // in runs up to the ring's end
  for (int i = played_mark_; i < up_to;) {
    const int run = std::min(up_to - i, kHistoryFrames - history_pos_);
    std::copy_n(&chunk_[static_cast<size_t>(i) * channels_], static_cast<size_t>(run) * channels_,
                &history_[static_cast<size_t>(history_pos_) * channels_]);
    history_pos_ = (history_pos_ + run) % kHistoryFrames;
    i += run;
  }
  history_count_ = std::min(history_count_ + std::max(up_to - played_mark_, 0), kHistoryFrames);
  played_mark_ = std::max(played_mark_, up_to);
}

void Stream::copy_recent(std::span<float> out) const {
  const int wanted = static_cast<int>(out.size() / channels_);
  const int have = std::min(wanted, history_count_);
  std::fill(out.begin(), out.end(), 0.0f);
  float* dest = out.data() + static_cast<size_t>(wanted - have) * channels_;
  int frame = (history_pos_ - have + kHistoryFrames) % kHistoryFrames;
  for (int i = 0; i < have; ++i) {
    copy_frame(dest + static_cast<size_t>(i) * channels_, &history_[static_cast<size_t>(frame) * channels_], channels_);
    frame = (frame + 1) % kHistoryFrames;
  }
}

}  // namespace vx::sound
