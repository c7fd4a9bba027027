// The mixer's per-sample loops against the plain one-sample-at-a-time
// arithmetic, at lengths that use the blocked part, the rest, or both.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "sound/sample_loops.h"

using namespace vx::sound;

namespace {

// Awkward values in turn: beyond the range, at its edges, NaNs, signed zeros.
std::vector<float> awkward(int count) {
  const float values[] = {0.5f, 1.5f, -3.0f, NAN, 1.0f, -1.0f, 1.0000001f, -1.0000001f, INFINITY, -INFINITY, -0.0f, 0.0f, -0.25f};
  std::vector<float> v;
  // Each pass through the 13 values scales them by 1% more, so that later blocks hold different
  // numbers; NaN, the infinities and the signed zeros stay as they are.
  for (int i = 0; i < count; ++i) v.push_back(values[i % 13] * (1.0f + static_cast<float>(i / 13) * 0.01f));
  return v;
}

// Plain == would call two NaNs unequal and -0 equal to +0; same does the opposite of both.
bool same(float a, float b) { return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b)); }

}  // namespace

TEST(SoundSampleLoops, LimitSampleKeepsTheRangeAndSilencesNaN) {
  const struct {
    float in, out;
  } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-3.0f, -1.0f}, {NAN, 0.0f}, {INFINITY, 1.0f}, {-INFINITY, -1.0f}, {-0.0f, -0.0f}, {1.0f, 1.0f}};
  for (const auto& c : cases) EXPECT_TRUE(same(limit_sample(c.in), c.out)) << c.in;
}

TEST(SoundSampleLoops, BlockedLoopsGiveWhatOneSampleAtATimeGives) {
  for (int count : {0, 1, 3, 4, 7, 8, 9, 31, 64, 101}) {
    SCOPED_TRACE(count);
    for (float gain : {1.0f, 0.5f, 2.0f, 0.0f}) {
      SCOPED_TRACE(gain);
      std::vector<float> limited = awkward(count);
      scale_and_limit(limited.data(), count, gain);
      const std::vector<float> in = awkward(count);
      // The reference comes from a fresh copy, in, because scale_and_limit overwrites its input.
      for (int i = 0; i < count; ++i) ASSERT_TRUE(same(limited[i], limit_sample(in[i] * gain))) << i;

      // Sums of in-range samples onto a mix that already holds some.
      std::vector<float> from(static_cast<size_t>(count)), mix(2 * static_cast<size_t>(count)), expected;
      for (int i = 0; i < count; ++i) from[i] = limit_sample(in[i]);
      // Non-zero starting values, from -0.25 to 0.25, show that the loops add to the mix instead
      // of overwriting it.
      for (size_t i = 0; i < mix.size(); ++i) mix[i] = 0.125f * static_cast<float>(i % 5) - 0.25f;
      expected = mix;
      add_scaled(mix.data(), from.data(), count, gain);
      for (int i = 0; i < count; ++i) expected[i] += from[i] * gain;
      // add_scaled changes only the first count values; the other count values of mix must still
      // match their starting values.
      for (size_t i = 0; i < mix.size(); ++i) ASSERT_TRUE(same(mix[i], expected[i])) << "add_scaled " << i;

      // The reference starts again from the mix that add_scaled produced, so this check stands on
      // its own.
      expected = mix;
      // add_mono_scaled adds each sample to both the left and the right value of its stereo frame,
      // which is why mix holds 2 × count values.
      add_mono_scaled(mix.data(), from.data(), count, gain);
      for (int i = 0; i < count; ++i) {
        expected[2 * i] += from[i] * gain;
        expected[2 * i + 1] += from[i] * gain;
      }
      for (size_t i = 0; i < mix.size(); ++i) ASSERT_TRUE(same(mix[i], expected[i])) << "add_mono_scaled " << i;
    }
  }
}
