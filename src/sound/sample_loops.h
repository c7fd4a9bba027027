// The mixer's per-sample loops. The sums work on eight samples at a time
// through a small local block, so the compiler turns them into vector
// instructions at -O2 (its cheapest vectoriser takes only loops of a known
// count, and the local block tells it the input and output do not overlap);
// the rest are done one by one.
#pragma once

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace vx::sound {

// A sample limited to -1..1, NaN silenced: what a 16-bit output can hold.
inline float limit_sample(float v) {
  float c = v < -1.0f ? -1.0f : v;
  c = c > 1.0f ? 1.0f : c;
  return v == v ? c : 0.0f;
}

// samples[i] = limit_sample(samples[i] * gain), in place. The compiler
// keeps limit_sample's comparisons as masks (it may not assume there are no
// NaNs); the processor's own minimum and maximum do the same in two steps:
// max(v, -1) gives -1 for a NaN, which the ordered-compare mask then zeroes.
inline void scale_and_limit(float* samples, int count, float gain) {
  int i = 0;
#if defined(__SSE__)
  const __m128 low = _mm_set1_ps(-1.0f), high = _mm_set1_ps(1.0f), g = _mm_set1_ps(gain);
  for (; i + 4 <= count; i += 4) {
    const __m128 v = _mm_mul_ps(_mm_loadu_ps(samples + i), g);
    const __m128 limited = _mm_min_ps(_mm_max_ps(v, low), high);
    _mm_storeu_ps(samples + i, _mm_and_ps(limited, _mm_cmpord_ps(v, v)));
  }
#endif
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
