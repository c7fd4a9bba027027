/*
 * Keeps the streams as handle–stream pairs in a vector sorted by handle, guarded by one mutex that
 * both the script-facing calls and render take. Place and find binary-search that vector, and one
 * counter hands out handles for both streams and effects. Positions and lengths are given in bytes
 * of 16-bit samples and turned into frames at the boundary. Priming a new stream, building an
 * effect and destroying a freed stream all happen outside the lock, so render is not held up by
 * them.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/bundled_file_table.h"
#include "platform/files.h"
#include "codec/sound_decoder.h"
#include "sound/effects.h"
#include "sound/sample_loops.h"
#include "sound/spectrum.h"
#include "sound/stream.h"

namespace vx::sound {
namespace {

// The highest source rate accepted; decoders that report more are refused.
constexpr int kMaxRate = 768000;

// Frames are counted as 16-bit: a stereo frame is 4 bytes, so frame 1000 is byte 4000.
int64_t bytes_per_frame(const Stream& s) { return 2 * s.channels(); }

}  // namespace

Mixer::Mixer(int rate) : rate_(rate), scratch_(2 * kBlockFrames) {}

Mixer::~Mixer() = default;

uint32_t Mixer::create_stream(std::unique_ptr<codec::SoundDecoder> decoder) {
  // A null decoder, one with no frames, or one whose channel count or rate is out of range gives
  // 0, which next_handle never hands out.
  if (!decoder || decoder->channels() < 1 || decoder->channels() > Stream::kMaxChannels || decoder->rate() < 1 ||
      decoder->rate() > kMaxRate || decoder->frames() <= 0)
    return 0;
  auto stream = std::make_unique<Stream>(std::move(decoder), rate_, rings_);
  stream->prime();  // outside the lock: the output's callback never decodes a new stream's first chunk
  std::lock_guard<std::mutex> lock(mutex_);
  uint32_t handle = next_handle();
  // place gives the insertion point that keeps the vector sorted by handle, which find relies on.
  streams_.emplace(streams_.begin() + static_cast<ptrdiff_t>(place(handle)), handle, std::move(stream));
  return handle;
}

uint32_t Mixer::create_stream_memory(std::string bytes) {
  return create_stream(codec::SoundDecoder::from_memory(std::move(bytes)));
}

uint32_t Mixer::create_stream_file(std::string_view gbk_path) {
  if (std::optional<std::string> bundled = platform::read_bundled_file(gbk_path)) return create_stream_memory(std::move(*bundled));
  return create_stream(codec::SoundDecoder::from_file(platform::native_path(gbk_path)));
}

bool Mixer::free_stream(uint32_t handle) {
  // Declared before the lock, so it is destroyed after the lock_guard: the stream is closed
  // without holding the mutex.
  std::unique_ptr<Stream> freed;  // closed after the lock is released
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t at = place(handle);
  // place only gives an insertion point; it names this handle only if it is in range and equal.
  if (at == streams_.size() || streams_[at].first != handle) return false;
  freed = std::move(streams_[at].second);
  streams_.erase(streams_.begin() + static_cast<ptrdiff_t>(at));
  return true;
}

bool Mixer::play(uint32_t handle, bool restart) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  return s && s->play(restart);
}

bool Mixer::pause(uint32_t handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  return s && s->pause();
}

bool Mixer::stop(uint32_t handle) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  if (!s) return false;
  s->stop();
  return true;
}

ChannelState Mixer::state(uint32_t handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  return s ? s->state() : ChannelState::stopped;
}

int64_t Mixer::length(uint32_t handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  return s ? s->length() * bytes_per_frame(*s) : -1;
}

int64_t Mixer::position(uint32_t handle) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  return s ? s->position() * bytes_per_frame(*s) : -1;
}

bool Mixer::set_position(uint32_t handle, int64_t bytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  // The byte offset is cut down to whole frames: 4001 bytes on a stereo stream seeks to frame
  // 1000.
  return s && bytes >= 0 && s->seek(bytes / bytes_per_frame(*s));
}

int64_t Mixer::seconds_to_bytes(uint32_t handle, double seconds) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  // Written as a negation so that NaN is rejected as well.
  if (!s || !(seconds >= 0)) return -1;
  // Beyond any file's length; keeps the conversion below in range.
  double frames = std::min(std::floor(seconds * s->rate()), 1e15);
  return static_cast<int64_t>(frames) * bytes_per_frame(*s);
}

double Mixer::bytes_to_seconds(uint32_t handle, int64_t bytes) const {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  if (!s || bytes < 0) return -1;
  // The integer division drops any partial frame first: 88200 bytes of stereo at 44100 Hz is 22050
  // frames, or 0.5 s.
  return static_cast<double>(bytes / bytes_per_frame(*s)) / s->rate();
}

int64_t Mixer::flags(uint32_t handle, uint32_t flags, uint32_t mask) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  if (!s) return -1;
  s->set_flags(flags, mask);
  return s->flags();
}

bool Mixer::set_attribute(uint32_t handle, int attribute, float value) {
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  if (!s || attribute != kAttributeVolume || !std::isfinite(value) || value < 0) return false;
  s->set_volume(value);
  return true;
}

uint32_t Mixer::set_fx(uint32_t handle, int type, int priority) {
  // An unknown type fails before any lookup, so a bad type and a bad handle both return 0.
  std::unique_ptr<Effect> effect = make_effect(type, rate_);  // built outside the lock
  if (!effect) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  if (!s) return 0;
  // The effect handle comes from the same counter as stream handles.
  uint32_t fx = next_handle();
  s->add_effect(fx, priority, std::move(effect));
  return fx;
}

int64_t Mixer::get_data(uint32_t handle, uint32_t request, std::span<float> out) const {
  // FFT requests copy the recent samples under the lock and compute the spectrum after releasing
  // it. The return value is bytes written, at 4 per float.
  if (std::optional<FftRequest> fft = fft_request(request)) {
    std::vector<float> samples;
    int channels = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      Stream* s = find(handle);
      if (!s) return -1;
      channels = s->channels();
      samples.resize(static_cast<size_t>(fft->size) * channels);
      s->copy_recent(samples);
    }
    return 4 * static_cast<int64_t>(compute_spectrum(*fft, samples, channels, out));
  }
  if (request & kDataFft256) return -1;  // an FFT size beyond the largest

  std::lock_guard<std::mutex> lock(mutex_);
  Stream* s = find(handle);
  if (!s) return -1;
  // Float and fixed requests count 4 bytes per sample, others 2; the copy into out is float either
  // way.
  const int64_t sample_bytes = (request & (kDataFloat | kDataFixed)) ? 4 : 2;
  const int64_t bytes = request & kDataLengthMask;
  // A zero length asks how many bytes the recent buffer holds in that format.
  if (bytes == 0) return static_cast<int64_t>(s->recent_frame_count()) * s->channels() * sample_bytes;
  // The request is capped by out's size, then by the recent frames, in whole frames only: 1000
  // bytes of float stereo is 250 samples, or 125 frames.
  const int64_t samples = std::min<int64_t>(bytes / sample_bytes, static_cast<int64_t>(out.size()));
  const int64_t frames = std::min<int64_t>(samples / s->channels(), s->recent_frame_count());
  s->copy_recent(out.first(static_cast<size_t>(frames * s->channels())));
  return frames * s->channels() * sample_bytes;
}

bool Mixer::set_volume(float volume) {
  // Written as a negation so that NaN fails the check.
  if (!(volume >= 0.0f && volume <= 1.0f)) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  volume_ = volume;
  return true;
}

float Mixer::volume() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return volume_;
}

void Mixer::render(float* out, int frames) {
  // Cleared first because the streams add into out; with no streams the output stays silent.
  std::fill(out, out + 2 * frames, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  // Streams add into the output itself, in blocks their scratch can hold.
  for (int done = 0; done < frames; done += kBlockFrames) {
    const int n = std::min(frames - done, kBlockFrames);
    // Each stream adds n frames into the same slice. n is at most kBlockFrames, and scratch_ holds
    // 2 * kBlockFrames floats, one stereo block.
    for (auto& [handle, stream] : streams_) stream->render(out + 2 * done, scratch_.data(), n);
  }
  // The master volume applies to the summed mix after all streams have added their part.
  scale_and_limit(out, 2 * frames, volume_);
}

Stream* Mixer::find(uint32_t handle) const {
  const size_t at = place(handle);
  return at == streams_.size() || streams_[at].first != handle ? nullptr : streams_[at].second.get();
}

size_t Mixer::place(uint32_t handle) const {
  auto it = std::lower_bound(streams_.begin(), streams_.end(), handle, [](const auto& s, uint32_t h) { return s.first < h; });
  return static_cast<size_t>(it - streams_.begin());
}

uint32_t Mixer::next_handle() {
  // Skips 0 when the counter wraps, so that 0 keeps meaning failure.
  if (++last_handle_ == 0) ++last_handle_;
  return last_handle_;
}

}  // namespace vx::sound
