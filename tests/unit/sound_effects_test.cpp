// The nine standard effects: their default parameters, what each does to a
// known signal, and effects set on a channel in the mixer.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/sound_values.h"
#include "sound_fixture.h"

using namespace vx::sound;

namespace {

// The rate turns times into frame counts: kRate / 2 is the 22050 frames of 500 ms, kRate / 20 the
// 2205 frames of one gargle period.
constexpr int kRate = 44100;

// Runs stereo frames (both channels the same input) through an effect.
std::vector<float> run_effect(Effect& effect, const std::vector<float>& mono) {
  // The output is interleaved stereo with both channels equal, so the tests read the left channel
  // at index 2 * i and the right at 2 * i + 1.
  std::vector<float> stereo(2 * mono.size());
  for (size_t i = 0; i < mono.size(); ++i) stereo[2 * i] = stereo[2 * i + 1] = mono[i];
  // The effect gets blocks of at most 1000 frames, so its state has to carry over between calls; a
  // two-second impulse of 88200 frames runs as 88 full blocks and one of 200.
  for (size_t done = 0; done < mono.size(); done += 1000)
    effect.process(stereo.data() + 2 * done, static_cast<int>(std::min<size_t>(1000, mono.size() - done)));
  return stereo;
}

// A single unit sample at frame 0, so the output is the effect's impulse response.
std::vector<float> impulse(int frames) {
  std::vector<float> v(frames, 0.0f);
  v[0] = 1.0f;
  return v;
}

// At 441 Hz a period is exactly 100 samples, and an 8000 Hz tone sits on the equaliser's default
// centre.
std::vector<float> tone(int frames, double hz, double amplitude) {
  std::vector<float> v(frames);
  for (int i = 0; i < frames; ++i) v[i] = static_cast<float>(amplitude * std::sin(2 * M_PI * hz * i / kRate));
  return v;
}

// Sums the squares of the left channel over frames [from, to); it is exactly 0.0 only when every
// one of those samples is exactly zero.
double energy(const std::vector<float>& stereo, int from, int to) {
  double e = 0;
  for (int i = from; i < to; ++i) e += stereo[2 * i] * stereo[2 * i];
  return e;
}

}  // namespace

TEST(SoundEffects, DefaultParametersAreTheStandardOnes) {
  ChorusParams chorus;
  EXPECT_EQ(chorus.wet_dry_mix, 50);
  EXPECT_EQ(chorus.depth, 10);
  EXPECT_EQ(chorus.feedback, 25);
  EXPECT_FLOAT_EQ(chorus.frequency, 1.1f);
  EXPECT_EQ(chorus.waveform, 1);
  EXPECT_EQ(chorus.delay, 16);
  EXPECT_EQ(chorus.phase, 3);
  CompressorParams comp;
  EXPECT_EQ(comp.gain, 0);
  EXPECT_EQ(comp.attack, 10);
  EXPECT_EQ(comp.release, 200);
  EXPECT_EQ(comp.threshold, -20);
  EXPECT_EQ(comp.ratio, 3);
  EXPECT_EQ(comp.predelay, 4);
  DistortionParams dist;
  EXPECT_EQ(dist.gain, -18);
  EXPECT_EQ(dist.edge, 15);
  EXPECT_EQ(dist.post_eq_center, 2400);
  EXPECT_EQ(dist.post_eq_bandwidth, 2400);
  EXPECT_EQ(dist.pre_lowpass_cutoff, 8000);
  EchoParams echo;
  EXPECT_EQ(echo.wet_dry_mix, 50);
  EXPECT_EQ(echo.feedback, 50);
  EXPECT_EQ(echo.left_delay, 500);
  EXPECT_EQ(echo.right_delay, 500);
  EXPECT_EQ(echo.pan_delay, 0);
  FlangerParams flanger;
  EXPECT_EQ(flanger.wet_dry_mix, 50);
  EXPECT_EQ(flanger.depth, 100);
  EXPECT_EQ(flanger.feedback, -50);
  EXPECT_FLOAT_EQ(flanger.frequency, 0.25f);
  EXPECT_EQ(flanger.waveform, 1);
  EXPECT_EQ(flanger.delay, 2);
  EXPECT_EQ(flanger.phase, 2);
  GargleParams gargle;
  EXPECT_EQ(gargle.rate_hz, 20);
  EXPECT_EQ(gargle.wave_shape, 0);
  I3dl2ReverbParams i3dl2;
  EXPECT_EQ(i3dl2.room, -1000);
  EXPECT_EQ(i3dl2.room_hf, -100);
  EXPECT_EQ(i3dl2.room_rolloff_factor, 0);
  EXPECT_FLOAT_EQ(i3dl2.decay_time, 1.49f);
  EXPECT_FLOAT_EQ(i3dl2.decay_hf_ratio, 0.83f);
  EXPECT_EQ(i3dl2.reflections, -2602);
  EXPECT_FLOAT_EQ(i3dl2.reflections_delay, 0.007f);
  EXPECT_EQ(i3dl2.reverb, 200);
  EXPECT_FLOAT_EQ(i3dl2.reverb_delay, 0.011f);
  EXPECT_EQ(i3dl2.diffusion, 100);
  EXPECT_EQ(i3dl2.density, 100);
  EXPECT_EQ(i3dl2.hf_reference, 5000);
  ParamEqParams eq;
  EXPECT_EQ(eq.center, 8000);
  EXPECT_EQ(eq.bandwidth, 12);
  EXPECT_EQ(eq.gain, 0);
  ReverbParams reverb;
  EXPECT_EQ(reverb.in_gain, 0);
  EXPECT_EQ(reverb.reverb_mix, 0);
  EXPECT_EQ(reverb.reverb_time, 1000);
  EXPECT_FLOAT_EQ(reverb.high_freq_rt_ratio, 0.001f);
}

// Types 0 through 8 are the nine effects; the bound of 4.0 leaves room for gain and feedback but
// catches runaway or NaN output.
TEST(SoundEffects, NineTypesExistAndEveryOtherTypeIsRefused) {
  for (int type = 0; type <= 8; ++type) {
    std::unique_ptr<Effect> effect = make_effect(type, kRate);
    ASSERT_NE(effect, nullptr) << type;
    // Every effect keeps a full-scale signal finite and within a sane range.
    std::vector<float> out = run_effect(*effect, tone(kRate, 440, 1.0));
    for (float v : out) ASSERT_TRUE(std::isfinite(v) && std::fabs(v) < 4.0f) << "type " << type;
  }
  for (int type : {-1, 9, 10, 100, 0x10000}) EXPECT_EQ(make_effect(type, kRate), nullptr) << type;
}

TEST(SoundEffects, EchoAddsTheDelayedCopyAndItsRepeats) {
  auto echo = make_effect(kFxEcho, kRate);
  std::vector<float> out = run_effect(*echo, impulse(kRate * 2));
  // The 500 ms default delay is 22050 frames; out[2 * delay] is the left sample of frame 22050,
  // and out[4 * delay] is frame 44100, the second repeat at 0.5 × 0.5.
  const int delay = kRate / 2;  // 500 ms
  EXPECT_FLOAT_EQ(out[0], 0.5f);  // half dry
  EXPECT_FLOAT_EQ(out[2 * delay], 0.5f);  // half wet
  EXPECT_FLOAT_EQ(out[2 * delay + 1], 0.5f);
  EXPECT_FLOAT_EQ(out[4 * delay], 0.25f);  // fed back at 50 %
  EXPECT_EQ(energy(out, 1, delay), 0.0);
  EXPECT_EQ(energy(out, delay + 1, 2 * delay), 0.0);
}

TEST(SoundEffects, GargleModulatesTheAmplitudeTwentyTimesASecond) {
  auto gargle = make_effect(kFxGargle, kRate);
  std::vector<float> out = run_effect(*gargle, std::vector<float>(kRate, 1.0f));
  // The period is 2205 frames, so the checks fall on frames 0, 551, 1102 and 2205, where a
  // constant input of 1 must come out as 0, 0.5, 1 and 0 again.
  const int period = kRate / 20;
  EXPECT_NEAR(out[0], 0.0f, 1e-3);
  EXPECT_NEAR(out[2 * (period / 2)], 1.0f, 1e-3);
  EXPECT_NEAR(out[2 * period], 0.0f, 2e-3);
  EXPECT_NEAR(out[2 * (period / 4)], 0.5f, 1e-3);
}

TEST(SoundEffects, ParametricEqAtItsDefaultGainChangesNothing) {
  auto eq = make_effect(kFxParamEq, kRate);
  std::vector<float> in = tone(4096, 8000, 0.5);
  std::vector<float> out = run_effect(*eq, in);
  for (size_t i = 0; i < in.size(); ++i) ASSERT_NEAR(out[2 * i], in[i], 1e-4);

  ParamEqParams boost;
  boost.gain = 12;
  // A 12 dB boost is a factor of 10^0.6 ≈ 3.98, so the 0.1 tone should peak near 0.398 within the
  // first quarter second.
  auto loud = make_param_eq(boost, kRate);
  out = run_effect(*loud, tone(kRate / 2, 8000, 0.1));
  EXPECT_NEAR(sound_test::peak(out, 0, kRate / 4), 0.1 * std::pow(10, 12 / 20.0), 0.02);
}

TEST(SoundEffects, CompressorTurnsDownWhatIsAboveTheThreshold) {
  auto comp = make_effect(kFxCompressor, kRate);
  // Quiet (-40 dB) passes unchanged, delayed by the 4 ms predelay.
  std::vector<float> quiet = tone(kRate / 2, 441, 0.01);
  std::vector<float> out = run_effect(*comp, quiet);
  // The predelay is 44100 × 4 / 1000 = 176 frames, so output frame 11201 should equal input frame
  // 11025.
  const int predelay = kRate * 4 / 1000;
  EXPECT_NEAR(out[2 * (kRate / 4 + predelay)], quiet[kRate / 4], 1e-4);

  // A -1 dB tone, 19 dB over the threshold, comes out about 2/3 of that lower.
  auto comp2 = make_effect(kFxCompressor, kRate);
  out = run_effect(*comp2, tone(kRate, 441, 0.9));
  float settled = sound_test::peak(out, 0, kRate / 2);
  // A 0.9 amplitude is about -0.9 dB, 19.1 dB over the -20 dB threshold; at ratio 3 only 19.1 / 3
  // ≈ 6.4 dB of that is kept, so the peak in the first half second should sit near -13.6 dB.
  EXPECT_NEAR(20 * std::log10(settled), -20 + 19.1 / 3, 1.5);
}

TEST(SoundEffects, ReverbsLeaveADecayingTail) {
  for (int type : {kFxI3dl2Reverb, kFxReverb}) {
    SCOPED_TRACE(type);
    auto reverb = make_effect(type, kRate);
    std::vector<float> out = run_effect(*reverb, impulse(kRate * 3));
    // The early window is 50 to 250 ms after the impulse and the late one 2 to 3 s; the tail must
    // fall by more than a factor of 100 in energy, that is 20 dB.
    double early = energy(out, kRate / 20, kRate / 4);
    double late = energy(out, kRate * 2, kRate * 3);
    EXPECT_GT(early, 1e-4);
    EXPECT_LT(late, early / 100);
  }
}

TEST(SoundEffects, ModulatedDelaysAndDistortionChangeTheSignal) {
  for (int type : {kFxChorus, kFxFlanger, kFxDistortion}) {
    SCOPED_TRACE(type);
    auto effect = make_effect(type, kRate);
    std::vector<float> in = tone(kRate, 1000, 0.5);
    std::vector<float> out = run_effect(*effect, in);
    double difference = 0;
    // The mean absolute difference from the input must exceed 0.01, and the peak check below makes
    // sure the change is not just silence.
    for (size_t i = 0; i < in.size(); ++i) difference += std::fabs(out[2 * i] - in[i]);
    EXPECT_GT(difference / in.size(), 0.01);
    EXPECT_GT(sound_test::peak(out, 0, kRate / 2), 0.01);
  }
}

TEST(SoundEffects, EffectsSetOnAChannelRunInTheMixer) {
  Mixer mixer(kRate);
  // 0.1 s of sound then silence: the echo brings it back after 500 ms.
  uint32_t h = mixer.create_stream_file(sound_test::write_sound(
      "echoed.wav", sound_test::kWav16, kRate, 1, kRate, [](int i, int) { return i < kRate / 10 ? 0.8f : 0.0f; }));
  // set_fx returns a handle of its own, not the channel's; types 9 and -1 return 0 as make_effect
  // refuses them.
  uint32_t fx = mixer.set_fx(h, kFxEcho, 0);
  EXPECT_NE(fx, 0u);
  EXPECT_NE(fx, h);
  EXPECT_EQ(mixer.set_fx(h, 9, 0), 0u);
  EXPECT_EQ(mixer.set_fx(h, -1, 0), 0u);
  ASSERT_TRUE(mixer.play(h, false));
  std::vector<float> out = sound_test::render(mixer, kRate);
  // At the default mix half the 0.8 dry signal, 0.4, plays in the first 0.1 s; then comes silence
  // up to 500 ms, and the echo at half, 0.4, from 0.5 to 0.6 s, with 10-frame margins at each
  // edge.
  EXPECT_NEAR(sound_test::peak(out, 0, 0, kRate / 10), 0.4, 1e-3);
  EXPECT_EQ(sound_test::peak(out, 0, kRate / 10 + 10, kRate / 2 - 10), 0.0f);
  EXPECT_NEAR(sound_test::peak(out, 0, kRate / 2 + 10, kRate * 6 / 10 - 10), 0.4, 1e-3);
}
