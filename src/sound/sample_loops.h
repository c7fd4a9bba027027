// The mixer's per-sample loops. Each works on eight samples at a time through
// a small local block, so the compiler turns it into vector instructions at
// -O2 (its cheapest vectoriser takes only loops of a known count, and the
// local block tells it the input and output do not overlap); the rest are
// done one by one.
#pragma once

namespace vx::sound {

// A sample limited to -1..1, NaN silenced: what a 16-bit output can hold.
inline float limit_sample(float v) {
  float c = v < -1.0f ? -1.0f : v;
  c = c > 1.0f ? 1.0f : c;
  return v == v ? c : 0.0f;
}

// samples[i] = limit_sample(samples[i] * gain), in place.
inline void scale_and_limit(float* samples, int count, float gain) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    float block[8];
    for (int k = 0; k < 8; ++k) block[k] = limit_sample(samples[i + k] * gain);
    for (int k = 0; k < 8; ++k) samples[i + k] = block[k];
  }
  for (; i < count; ++i) samples[i] = limit_sample(samples[i] * gain);
}

// to[i] += from[i] * gain.
inline void add_scaled(float* to, const float* from, int count, float gain) {
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    float block[8];
    for (int k = 0; k < 8; ++k) block[k] = from[i + k] * gain;
    for (int k = 0; k < 8; ++k) to[i + k] += block[k];
  }
  for (; i < count; ++i) to[i] += from[i] * gain;
}

// Mono frames added to both sides of stereo ones: stereo[2i] and
// stereo[2i + 1] += mono[i] * gain.
inline void add_mono_scaled(float* stereo, const float* mono, int frames, float gain) {
  int i = 0;
  for (; i + 4 <= frames; i += 4) {
    float block[8];
    for (int k = 0; k < 4; ++k) block[2 * k] = block[2 * k + 1] = mono[i + k] * gain;
    for (int k = 0; k < 8; ++k) stereo[2 * i + k] += block[k];
  }
  for (; i < frames; ++i) {
    const float v = mono[i] * gain;
    stereo[2 * i] += v;
    stereo[2 * i + 1] += v;
  }
}

}  // namespace vx::sound
