// Effects that shape level and tone: compressor, distortion, gargle
// (amplitude modulation) and the parametric equaliser.
#include <algorithm>
#include <cmath>

#include "sound/dsp.h"
#include "sound/effects.h"

namespace vx::sound {
namespace {

// Follows the louder channel's peak with the attack and release times and
// turns the part above the threshold down by the ratio. The signal is
// delayed by the predelay so the gain moves before a loud attack arrives.
class Compressor : public Effect {
 public:
  Compressor(const CompressorParams& p, int rate)
      : gain_db_(p.gain),
        attack_(coefficient(p.attack, rate)),
        release_(coefficient(p.release, rate)),
        threshold_db_(p.threshold),
        slope_(1.0f - 1.0f / std::max(p.ratio, 1.0f)),
        predelay_(static_cast<size_t>(std::clamp(p.predelay, 0.0f, 4.0f) * rate / 1000.0f)),
        lines_{DelayLine(predelay_), DelayLine(predelay_)} {}

  void process(float* stereo, int frames) override {
    for (int i = 0; i < frames; ++i) {
      float* x = stereo + 2 * i;
      float peak = std::max(std::fabs(x[0]), std::fabs(x[1]));
      float k = peak > envelope_ ? attack_ : release_;
      envelope_ = peak + k * (envelope_ - peak);
      float over = 20.0f * std::log10(envelope_ + 1e-9f) - threshold_db_;
      float gain = db_to_gain(gain_db_ - (over > 0 ? over * slope_ : 0.0f));
      for (int c = 0; c < 2; ++c) {
        lines_[c].write(x[c]);
        x[c] = lines_[c].read(predelay_ + 1) * gain;
      }
    }
  }

 private:
  static float coefficient(float ms, int rate) {
    return std::exp(-1000.0f / (std::max(ms, 0.01f) * static_cast<float>(rate)));
  }

  float gain_db_;
  float attack_;
  float release_;
  float threshold_db_;
  float slope_;
  size_t predelay_;
  DelayLine lines_[2];
  float envelope_ = 0.0f;
};

// Low-pass before, a soft clipper whose drive grows with the edge, then the
// band around the post-EQ centre, turned down by the gain.
class Distortion : public Effect {
 public:
  Distortion(const DistortionParams& p, int rate)
      : gain_(db_to_gain(std::min(p.gain, 0.0f))), drive_(1.0f + std::clamp(p.edge, 0.0f, 100.0f) * 0.5f) {
    float nyquist = rate / 2.0f - 1.0f;
    for (int c = 0; c < 2; ++c) {
      pre_[c].set_cutoff(std::clamp(p.pre_lowpass_cutoff, 100.0f, nyquist), static_cast<float>(rate));
      post_[c].set_band_pass(std::clamp(p.post_eq_center, 100.0f, nyquist), std::max(p.post_eq_bandwidth, 100.0f),
                             static_cast<float>(rate));
    }
  }

  void process(float* stereo, int frames) override {
    const float norm = 1.0f / std::tanh(drive_);
    for (int i = 0; i < 2 * frames; ++i) {
      int c = i & 1;
      float shaped = std::tanh(drive_ * pre_[c].process(stereo[i])) * norm;
      stereo[i] = post_[c].process(shaped) * gain_;
    }
  }

 private:
  float gain_;
  float drive_;
  OnePole pre_[2];
  Biquad post_[2];
};

// Multiplies the signal by a triangle or square wave between 0 and 1.
class Gargle : public Effect {
 public:
  Gargle(const GargleParams& p, int rate)
      : step_(static_cast<float>(std::clamp(p.rate_hz, 1, 1000)) / static_cast<float>(rate)), square_(p.wave_shape == 1) {}

  void process(float* stereo, int frames) override {
    for (int i = 0; i < frames; ++i) {
      float level = square_ ? (phase_ < 0.5f ? 1.0f : 0.0f) : 1.0f - std::fabs(1.0f - 2.0f * phase_);
      stereo[2 * i] *= level;
      stereo[2 * i + 1] *= level;
      phase_ += step_;
      if (phase_ >= 1.0f) phase_ -= 1.0f;
    }
  }

 private:
  float step_;
  bool square_;
  float phase_ = 0.0f;
};

// One peaking band; the centre stays below a third of the rate.
class ParamEq : public Effect {
 public:
  ParamEq(const ParamEqParams& p, int rate) {
    float centre = std::clamp(p.center, 80.0f, std::min(16000.0f, rate / 3.0f));
    float octaves = std::clamp(p.bandwidth, 1.0f, 36.0f) / 12.0f;
    for (Biquad& band : bands_) band.set_peaking(centre, octaves, std::clamp(p.gain, -15.0f, 15.0f), static_cast<float>(rate));
  }

  void process(float* stereo, int frames) override {
    for (int i = 0; i < 2 * frames; ++i) stereo[i] = bands_[i & 1].process(stereo[i]);
  }

 private:
  Biquad bands_[2];
};

}  // namespace

std::unique_ptr<Effect> make_compressor(const CompressorParams& p, int rate) {
  return std::make_unique<Compressor>(p, rate);
}
std::unique_ptr<Effect> make_distortion(const DistortionParams& p, int rate) {
  return std::make_unique<Distortion>(p, rate);
}
std::unique_ptr<Effect> make_gargle(const GargleParams& p, int rate) { return std::make_unique<Gargle>(p, rate); }
std::unique_ptr<Effect> make_param_eq(const ParamEqParams& p, int rate) { return std::make_unique<ParamEq>(p, rate); }

}  // namespace vx::sound
