// libFuzzer target: any bytes as a sound file (WAV, Ogg, FLAC, MP3...)
// decoded and played through the mixer with an effect, positions, loops and
// sample and FFT data; then the same bytes as raw samples through an effect
// and the FFT. The last bytes pick the effect and the requests, so real
// sound files work as seeds as they are.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/sound_values.h"
#include "sound/spectrum.h"

namespace {

constexpr int kRate = 44100;
// Small renders: enough to run every stage of the mixer and the effect on
// each input, without spending the run on sample arithmetic.
constexpr int kFrames = 512;

void play_through_mixer(FuzzedDataProvider& in, std::string file) {
  const int effect = in.ConsumeIntegralInRange(-1, 9);
  const uint32_t request = in.ConsumeIntegral<uint32_t>();
  const int64_t seek = in.ConsumeIntegral<int64_t>();
  vx::sound::Mixer mixer(kRate);
  const uint32_t h = mixer.create_stream_memory(std::move(file));
  if (!h) return;
  mixer.set_fx(h, effect, 0);
  mixer.flags(h, vx::sound::kSampleLoop, vx::sound::kSampleLoop);
  mixer.play(h, false);
  static std::vector<float> out(2 * kFrames);
  mixer.render(out.data(), kFrames);
  static std::vector<float> data(8192);
  mixer.get_data(h, request, data);
  mixer.get_data(h, vx::sound::kDataFft512, data);
  mixer.set_position(h, seek);
  mixer.set_position(h, mixer.length(h) / 2);
  mixer.render(out.data(), kFrames);
  mixer.position(h);
  mixer.free_stream(h);
}

void process_raw_samples(FuzzedDataProvider& in, const std::vector<float>& samples) {
  if (samples.size() < 2) return;
  std::vector<float> stereo = samples;
  stereo.resize(stereo.size() & ~size_t{1});
  if (auto effect = vx::sound::make_effect(in.ConsumeIntegralInRange(0, 8), kRate))
    effect->process(stereo.data(), static_cast<int>(stereo.size() / 2));
  if (auto fft = vx::sound::fft_request(in.ConsumeIntegral<uint32_t>())) {
    static std::vector<float> out(1 << 16);
    vx::sound::compute_spectrum(*fft, samples, in.ConsumeIntegralInRange(1, 8), out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  FuzzedDataProvider raw(data, size);
  const std::string file(reinterpret_cast<const char*>(data), size);
  std::vector<float> samples(std::min<size_t>(size, 4 * 8192) / sizeof(float));
  if (!samples.empty()) std::memcpy(samples.data(), data, samples.size() * sizeof(float));
  play_through_mixer(in, file);
  process_raw_samples(raw, samples);
  return 0;
}
