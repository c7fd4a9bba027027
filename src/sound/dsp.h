// Small signal-processing parts the effects are built from.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

namespace vx::sound {

inline float db_to_gain(float db) { return std::pow(10.0f, db / 20.0f); }
inline float millibels_to_gain(float mb) { return std::pow(10.0f, mb / 2000.0f); }

// A delay line of at least `max_delay` samples; read(d) gives the sample
// written d samples ago (fractional delays interpolate linearly).
class DelayLine {
 public:
  explicit DelayLine(size_t max_delay) {
    size_t size = 1;
    while (size < max_delay + 2) size <<= 1;
    buffer_.assign(size, 0.0f);
    mask_ = size - 1;
  }
  void write(float x) {
    buffer_[pos_] = x;
    pos_ = (pos_ + 1) & mask_;
  }
  float read(size_t delay) const { return buffer_[(pos_ - delay) & mask_]; }
  float read(float delay) const {
    size_t whole = static_cast<size_t>(delay);
    float frac = delay - static_cast<float>(whole);
    return read(whole) + (read(whole + 1) - read(whole)) * frac;
  }

 private:
  std::vector<float> buffer_;
  size_t mask_ = 0;
  size_t pos_ = 0;
};

// One-pole low-pass y += (1 - a) * (x - y); a = 0 passes everything.
class OnePole {
 public:
  void set_coefficient(float a) { a_ = a; }
  // Cut-off frequency in hertz at the given sample rate.
  void set_cutoff(float hz, float rate) { a_ = std::exp(-2.0f * std::numbers::pi_v<float> * hz / rate); }
  // The coefficient whose gain at `hz` is `gain` (0..1).
  void set_gain_at(float gain, float hz, float rate) {
    float g = gain * gain;
    float cw = std::cos(2.0f * std::numbers::pi_v<float> * hz / rate);
    a_ = 0.0f;
    if (g < 0.9999f) {
      g = std::max(g, 0.001f);
      a_ = (1.0f - g * cw - std::sqrt(2.0f * g * (1.0f - cw) - g * g * (1.0f - cw * cw))) / (1.0f - g);
    }
  }
  float process(float x) {
    y_ = x + a_ * (y_ - x);
    return y_;
  }

 private:
  float a_ = 0.0f;
  float y_ = 0.0f;
};

// Second-order filter with the coefficient sets of the audio EQ cookbook.
class Biquad {
 public:
  void set_peaking(float hz, float octaves, float gain_db, float rate) {
    float a = std::pow(10.0f, gain_db / 40.0f);
    float w0 = 2.0f * std::numbers::pi_v<float> * hz / rate;
    float alpha = std::sin(w0) * std::sinh(std::numbers::ln2_v<float> / 2.0f * octaves * w0 / std::sin(w0));
    set(1 + alpha * a, -2 * std::cos(w0), 1 - alpha * a, 1 + alpha / a, -2 * std::cos(w0), 1 - alpha / a);
  }
  void set_band_pass(float hz, float bandwidth_hz, float rate) {
    float w0 = 2.0f * std::numbers::pi_v<float> * hz / rate;
    float alpha = std::sin(w0) / (2.0f * (hz / bandwidth_hz));
    set(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w0), 1 - alpha);
  }
  float process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  void set(float b0, float b1, float b2, float a0, float a1, float a2) {
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
  }
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Low-frequency oscillator in -1..1: triangle or sine, with a phase offset
// in cycles.
class Lfo {
 public:
  Lfo(float hz, float rate, bool sine, float phase) : step_(hz / rate), sine_(sine), phase_(phase - std::floor(phase)) {}
  float next() {
    float v = sine_ ? std::sin(2.0f * std::numbers::pi_v<float> * phase_) : 1.0f - 4.0f * std::fabs(phase_ - 0.5f);
    phase_ += step_;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return v;
  }

 private:
  float step_;
  bool sine_;
  float phase_;
};

}  // namespace vx::sound
