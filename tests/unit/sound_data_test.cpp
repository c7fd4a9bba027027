// Sample and FFT data of a playing channel: FFT of a sine peaks in its bin,
// sizes and flags shape the values, and no request writes past the buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_values.h"
#include "sound/spectrum.h"
#include "sound_fixture.h"

using namespace vx::sound;
using namespace sound_test;

namespace {

constexpr int kRate = 44100;
constexpr float kGuard = 12345.0f;

// A mixer playing one file for half a second.
struct Playing {
  Mixer mixer{kRate};
  uint32_t handle = 0;
  Playing(const std::string& name, int channels, const Signal& signal) {
    handle = mixer.create_stream_file(write_sound(name, kWav16, kRate, channels, kRate, signal));
    mixer.play(handle, false);
    render(mixer, kRate / 2);
  }
};

int argmax(const std::vector<float>& v, size_t count) {
  size_t best = 0;
  for (size_t i = 1; i < count; ++i)
    if (v[i] > v[best]) best = i;
  return static_cast<int>(best);
}

}  // namespace

TEST(SoundData, FftOfASinePeaksInItsBinAtItsAmplitude) {
  // 20 bins of a 512-point FFT: a sine centred on bin 20.
  const double hz = 20.0 * kRate / 512;
  Playing p("fft.wav", 1, sine(hz, 0.8, kRate));
  std::vector<float> out(512, kGuard);
  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft512, std::span(out).first(256)), 1024);
  EXPECT_EQ(argmax(out, 256), 20);
  EXPECT_NEAR(out[20], 0.8, 0.01);
  EXPECT_LT(out[10], 0.01);
  EXPECT_EQ(out[256], kGuard);

  // The same tone in a 1024-point FFT sits in bin 40, in a 256-point one in bin 10.
  std::vector<float> big(512);
  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft256 | 2, big), 2048);
  EXPECT_EQ(argmax(big, 512), 40);
  std::vector<float> small(128);
  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft256, small), 512);
  EXPECT_EQ(argmax(small, 128), 10);

  // Without the window the magnitudes of a bin-centred sine are the same.
  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft512 | kDataFftNoWindow, out), 1024);
  EXPECT_NEAR(out[20], 0.8, 0.01);
}

TEST(SoundData, FftFlagsShapeTheValues) {
  // Left a sine in bin 8 of 256 points, right a constant (DC).
  const double hz = 8.0 * kRate / 256;
  Playing p("flags.wav", 2, [&](int i, int c) { return c == 0 ? static_cast<float>(0.5 * std::sin(2 * M_PI * hz * i / kRate)) : 0.25f; });
  std::vector<float> out(1024, kGuard);

  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft256 | kDataFftIndividual, out), 1024);  // 128 bins x 2 channels
  EXPECT_NEAR(out[2 * 8], 0.5, 0.01);      // left, bin 8
  EXPECT_NEAR(out[2 * 8 + 1], 0.0, 0.01);  // right, bin 8
  EXPECT_NEAR(out[1], 0.25, 0.01);         // right, DC
  EXPECT_EQ(out[256], kGuard);

  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft256 | kDataFftRemoveDc, out), 512);
  EXPECT_LT(out[0], 1e-3);
  EXPECT_NEAR(out[8], 0.25, 0.01);  // channels averaged

  std::fill(out.begin(), out.end(), kGuard);
  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft256 | kDataFftNyquist, out), 4 * 129);
  EXPECT_EQ(out[129], kGuard);

  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft256 | kDataFftComplex, out), 4 * 256);
  EXPECT_NEAR(std::hypot(out[16], out[17]), 0.25, 0.01);

  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFft256 | 8, out), -1);  // no such size
}

TEST(SoundData, RequestsNeverWritePastTheBuffer) {
  Playing p("cap.wav", 2, sine(1000, 0.5, kRate));
  const uint32_t requests[] = {kDataFft256 | 2, kDataFft256 | 7, kDataFft256 | 7 | kDataFftIndividual | kDataFftComplex,
                               1 << 20, kDataLengthMask, kDataFloat | 4096, 1024, 0xFFFFFFFF, 3};
  for (uint32_t request : requests) {
    SCOPED_TRACE(request);
    std::vector<float> out(300, kGuard);
    p.mixer.get_data(p.handle, request, std::span(out).first(256));
    for (size_t i = 256; i < out.size(); ++i) ASSERT_EQ(out[i], kGuard);
  }
}

TEST(SoundData, ByteCountsDeliverTheLatestSamplesAsFloats) {
  // Frame i holds i / 44100 on the left and its negative on the right.
  Playing p("plain.wav", 2, [](int i, int c) { return (c == 0 ? 1.0f : -1.0f) * i / kRate; });
  std::vector<float> out(256, kGuard);
  // 64 bytes of 16-bit samples: 32 samples, 16 frames.
  EXPECT_EQ(p.mixer.get_data(p.handle, 64, out), 64);
  const float last = static_cast<float>(kRate / 2 - 1) / kRate;
  EXPECT_NEAR(out[30], last, 1e-4);
  EXPECT_NEAR(out[31], -last, 1e-4);
  EXPECT_NEAR(out[0], static_cast<float>(kRate / 2 - 16) / kRate, 1e-4);
  EXPECT_EQ(out[32], kGuard);
  // With the float flag the same bytes hold half as many samples.
  EXPECT_EQ(p.mixer.get_data(p.handle, kDataFloat | 64, out), 64);
  EXPECT_NEAR(out[14], last, 1e-4);
  // More than the buffer: the buffer's worth.
  EXPECT_EQ(p.mixer.get_data(p.handle, 100000, out), 512);
  // 0 asks how much is at hand.
  EXPECT_EQ(p.mixer.get_data(p.handle, 0, out), int64_t{kRate / 2} * 2 * 2);
}

// The latest samples after far more was played than the stream keeps, of a
// short file looping many times over: the frames just before the play
// position, across the loop's seam; and as much as the stream keeps at hand.
TEST(SoundData, TheLatestSamplesFollowALoopingStream) {
  const int length = 13230;  // 0.3 s
  // Left tells the frame's place in the file, right is its negative.
  auto place = [&](int i, int c) { return (c == 0 ? 0.9f : -0.9f) * static_cast<float>(i) / length; };
  Mixer mixer(kRate);
  uint32_t h = mixer.create_stream_file(write_sound("seam.wav", kWav16, kRate, 2, length, place));
  mixer.flags(h, kSampleLoop, kSampleLoop);
  ASSERT_TRUE(mixer.play(h, false));
  for (int played = 0, i = 0; played < 2 * kRate; ++i) {
    const int n = (i * 331) % 1400 + 1;
    render(mixer, n);
    played += n;
  }
  for (bool past_seam : {false, true}) {
    SCOPED_TRACE(past_seam);
    // Then on to 60 frames after the loop's start.
    if (past_seam) render(mixer, (60 - static_cast<int>(mixer.position(h) / 4) % length + length) % length);
    const int position = static_cast<int>(mixer.position(h) / 4);
    std::vector<float> out(256, kGuard);
    ASSERT_EQ(mixer.get_data(h, kDataFloat | 1024, out), 1024);  // 128 frames
    for (int k = 0; k < 128; ++k) {
      const int frame = ((position - 128 + k) % length + length) % length;
      ASSERT_NEAR(out[2 * k], place(frame, 0), 1e-4) << "frame " << frame;
      ASSERT_NEAR(out[2 * k + 1], place(frame, 1), 1e-4) << "frame " << frame;
    }
    EXPECT_EQ(mixer.get_data(h, 0, out), int64_t{32768} * 2 * 2);
  }
}

TEST(SoundData, NothingPlayedGivesZeros) {
  Mixer mixer(kRate);
  uint32_t h = mixer.create_stream_file(write_sound("quiet.wav", kWav16, kRate, 1, kRate, sine(1000, 0.5, kRate)));
  std::vector<float> out(256, kGuard);
  EXPECT_EQ(mixer.get_data(h, kDataFft512, out), 1024);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(mixer.get_data(h, 512, out), 0);

  // Stopping forgets what was played.
  mixer.play(h, false);
  render(mixer, 1000);
  EXPECT_EQ(mixer.get_data(h, 512, out), 512);
  mixer.stop(h);
  EXPECT_EQ(mixer.get_data(h, 512, out), 0);
}

TEST(SoundData, FftRequestsAreRecognised) {
  EXPECT_FALSE(fft_request(1024));
  EXPECT_FALSE(fft_request(kDataFloat | 1024));
  EXPECT_FALSE(fft_request(kDataFft256 | 9));
  EXPECT_EQ(fft_request(kDataFft512)->size, 512);
  EXPECT_EQ(fft_request(kDataFft256 | 7)->size, 32768);
  EXPECT_FALSE(fft_request(kDataFft512)->individual);
  EXPECT_FALSE(fft_request(kDataFft512 | kDataFftNoWindow)->window);
}
