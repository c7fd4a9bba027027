#include "sound/stream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vx::sound {

Stream::Stream(std::unique_ptr<SoundDecoder> decoder, int output_rate)
    : decoder_(std::move(decoder)),
      rate_(decoder_->rate()),
      channels_(decoder_->channels()),
      step_(static_cast<double>(rate_) / output_rate),
      length_(decoder_->frames()),
      chunk_(static_cast<size_t>(kChunkFrames) * channels_),
      history_(static_cast<size_t>(kHistoryFrames) * channels_) {}

Stream::~Stream() = default;

bool Stream::play(bool restart) {
  if ((restart || ended_) && !seek(0)) return false;
  state_ = ChannelState::playing;
  return true;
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
  chunk_start_ = frame;
  chunk_frames_ = 0;
  chunk_pos_ = 0;
  position_ = frame;
  frac_ = 0.0;
  primed_ = false;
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
  if (!primed_) {
    primed_ = true;
    if (!fetch(cur_, position_)) {
      finish();
      return;
    }
    has_next_ = fetch(next_, next_index_);
  }

  int done = 0;
  while (done < frames && !ended_) {
    // Linear interpolation between the frame at the position and the next.
    float frame[2];
    for (int c = 0; c < 2 && c < channels_; ++c) {
      float after = has_next_ ? next_[c] : cur_[c];
      frame[c] = cur_[c] + (after - cur_[c]) * static_cast<float>(frac_);
    }
    scratch[2 * done] = frame[0];
    scratch[2 * done + 1] = channels_ == 1 ? frame[0] : frame[1];
    ++done;
    frac_ += step_;
    while (frac_ >= 1.0 && !ended_) {
      frac_ -= 1.0;
      advance();
    }
  }
  std::fill(scratch + 2 * done, scratch + 2 * frames, 0.0f);

  for (EffectSlot& slot : effects_) slot.effect->process(scratch, frames);
  for (int i = 0; i < 2 * frames; ++i) mix[i] += scratch[i] * volume_;
}

void Stream::copy_recent(std::span<float> out) const {
  const int wanted = static_cast<int>(out.size() / channels_);
  const int have = std::min(wanted, history_count_);
  std::fill(out.begin(), out.end(), 0.0f);
  float* dest = out.data() + static_cast<size_t>(wanted - have) * channels_;
  int frame = (history_pos_ - have + kHistoryFrames) % kHistoryFrames;
  for (int i = 0; i < have; ++i) {
    std::memcpy(dest + static_cast<size_t>(i) * channels_, &history_[static_cast<size_t>(frame) * channels_],
                sizeof(float) * channels_);
    frame = (frame + 1) % kHistoryFrames;
  }
}

// Decodes the next chunk. Samples are limited to -1..1 (and a damaged
// file's NaNs silenced), as decoding to 16-bit PCM would.
bool Stream::refill() {
  const int64_t start = chunk_start_ + chunk_frames_;
  int64_t got = decoder_->read(chunk_.data(), kChunkFrames);
  chunk_start_ = start;
  chunk_frames_ = static_cast<int>(got);
  chunk_pos_ = 0;
  for (int64_t i = 0; i < got * channels_; ++i) {
    float v = chunk_[i];
    chunk_[i] = v > 1.0f ? 1.0f : v < -1.0f ? -1.0f : v == v ? v : 0.0f;
  }
  if (start + got > length_) length_ = start + got;
  return got > 0;
}

// The next decoded frame and its index in the file. At the end of the data
// the length becomes where the data really ended; a looping stream carries
// on from the start.
bool Stream::fetch(float* frame, int64_t& index) {
  if (chunk_pos_ == chunk_frames_ && !refill()) {
    length_ = chunk_start_;
    if (!(flags_ & kSampleLoop) || !decoder_->seek(0)) return false;
    chunk_start_ = 0;
    chunk_frames_ = 0;
    if (!refill()) return false;
  }
  std::memcpy(frame, &chunk_[static_cast<size_t>(chunk_pos_) * channels_], sizeof(float) * channels_);
  index = chunk_start_ + chunk_pos_;
  ++chunk_pos_;
  return true;
}

// Moves on to the next frame; at the end of the data the stream stops.
bool Stream::advance() {
  remember(cur_);
  if (!has_next_) {
    ++position_;
    finish();
    return false;
  }
  std::memcpy(cur_, next_, sizeof(float) * channels_);
  position_ = next_index_;
  has_next_ = fetch(next_, next_index_);
  return true;
}

void Stream::finish() {
  ended_ = true;
  state_ = ChannelState::stopped;
}

void Stream::clear_history() {
  history_pos_ = 0;
  history_count_ = 0;
}

void Stream::remember(const float* frame) {
  std::memcpy(&history_[static_cast<size_t>(history_pos_) * channels_], frame, sizeof(float) * channels_);
  history_pos_ = (history_pos_ + 1) % kHistoryFrames;
  history_count_ = std::min(history_count_ + 1, kHistoryFrames);
}

}  // namespace vx::sound
