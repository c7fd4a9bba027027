// Sound files made by the tests themselves (through libsndfile) and helpers
// that drive a mixer without an output device.
#pragma once
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "platform/files.h"
#include "sound/mixer.h"

namespace sound_test {

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kFlac = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
constexpr int kMp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;

// Sample value of a frame and channel.
using Signal = std::function<float(int frame, int channel)>;

inline Signal sine(double hz, double amplitude, int rate) {
  return [=](int i, int) { return static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / rate)); };
}
inline Signal constant(float left, float right = 0) {
  return [=](int, int c) { return c == 0 ? left : right; };
}

// Writes a sound file into the temporary folder (names are kept apart per
// process, as test cases run in parallel) and returns its path.
inline std::string write_sound(const std::string& name, int format, int rate, int channels, int frames,
                               const Signal& signal) {
  std::string path = testing::TempDir() + "vx_sound_" + std::to_string(getpid()) + "_" + name;
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  EXPECT_NE(f, nullptr) << sf_strerror(nullptr);
  if (!f) return path;
  std::vector<float> samples(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c) samples[static_cast<size_t>(i) * channels + c] = signal(i, c);
  sf_writef_float(f, samples.data(), frames);
  sf_close(f);
  return path;
}

// The same file's bytes.
inline std::string sound_bytes(const std::string& name, int format, int rate, int channels, int frames,
                               const Signal& signal) {
  return vx::platform::read_native_file(write_sound(name, format, rate, channels, frames, signal)).value_or("");
}

// Renders `frames` stereo frames from the mixer.
inline std::vector<float> render(vx::sound::Mixer& mixer, int frames) {
  std::vector<float> out(static_cast<size_t>(2 * frames));
  mixer.render(out.data(), frames);
  return out;
}

// Largest absolute value of one channel of rendered stereo frames [from, to).
inline float peak(const std::vector<float>& stereo, int channel, int from = 0, int to = -1) {
  if (to < 0) to = static_cast<int>(stereo.size() / 2);
  float p = 0;
  for (int i = from; i < to; ++i) p = std::max(p, std::fabs(stereo[2 * static_cast<size_t>(i) + channel]));
  return p;
}

// Upward zero crossings of one channel per second at `rate`.
inline double frequency(const std::vector<float>& stereo, int channel, int rate) {
  int crossings = 0;
  const size_t frames = stereo.size() / 2;
  for (size_t i = 1; i < frames; ++i)
    if (stereo[2 * (i - 1) + channel] < 0 && stereo[2 * i + channel] >= 0) ++crossings;
  return crossings * static_cast<double>(rate) / frames;
}

}  // namespace sound_test
