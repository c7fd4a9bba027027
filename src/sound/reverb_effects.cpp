// The two reverbs. Both feed a tank of parallel damped comb filters followed
// by all-pass diffusers (a Schroeder reverberator); each comb's feedback is
// set from the decay time, and its damping from the high-frequency ratio.
#include <algorithm>
#include <array>
#include <cmath>

#include "sound/dsp.h"
#include "sound/effects.h"

namespace vx::sound {
namespace {

class ReverbTank {
 public:
  // decay: seconds to fall by 60 dB at low frequencies; hf_ratio: the same at
  // high frequencies relative to it; diffusion and density in percent.
  ReverbTank(float decay, float hf_ratio, float diffusion, float density, int rate) {
    static constexpr float kCombMs[kCombs] = {29.7f, 37.1f, 41.1f, 43.7f};
    static constexpr float kAllPassMs[kAllPasses] = {5.0f, 1.7f};
    static constexpr float kSpreadMs = 0.52f;  // right channel's combs run a little longer
    const float spacing = 0.6f + 0.4f * std::clamp(density, 0.0f, 100.0f) / 100.0f;
    decay = std::clamp(decay, 0.1f, 20.0f);
    hf_ratio = std::clamp(hf_ratio, 0.001f, 2.0f);
    allpass_gain_ = 0.7f * std::clamp(diffusion, 0.0f, 100.0f) / 100.0f;
    for (int c = 0; c < 2; ++c) {
      for (int i = 0; i < kCombs; ++i) {
        Comb& comb = combs_[c][i];
        float ms = (kCombMs[i] + c * kSpreadMs) * spacing;
        comb.delay = static_cast<size_t>(ms * rate / 1000.0f);
        comb.line = DelayLine(comb.delay);
        float seconds = static_cast<float>(comb.delay) / rate;
        comb.feedback = std::pow(10.0f, -3.0f * seconds / decay);
        // The damping low-pass makes the loop gain at the top of the band
        // equal to what the shorter high-frequency decay asks for.
        float high = std::pow(10.0f, -3.0f * seconds / (decay * hf_ratio));
        float r = std::min(high / comb.feedback, 1.0f);
        comb.damping.set_coefficient((1.0f - r) / (1.0f + r));
      }
      for (int i = 0; i < kAllPasses; ++i) {
        AllPass& pass = allpasses_[c][i];
        pass.delay = static_cast<size_t>((kAllPassMs[i] + c * kSpreadMs * 0.5f) * rate / 1000.0f);
        pass.line = DelayLine(pass.delay);
      }
    }
  }

  // The reverberated signal alone for one channel's input sample.
  float process(int channel, float x) {
    float sum = 0.0f;
    for (Comb& comb : combs_[channel]) {
      float out = comb.line.read(comb.delay);
      comb.line.write(x + comb.feedback * comb.damping.process(out));
      sum += out;
    }
    sum *= 1.0f / kCombs;
    for (AllPass& pass : allpasses_[channel]) {
      float delayed = pass.line.read(pass.delay);
      float in = sum + allpass_gain_ * delayed;
      pass.line.write(in);
      sum = delayed - allpass_gain_ * in;
    }
    return sum;
  }

 private:
  static constexpr int kCombs = 4;
  static constexpr int kAllPasses = 2;
  struct Comb {
    DelayLine line{1};
    size_t delay = 1;
    float feedback = 0;
    OnePole damping;
  };
  struct AllPass {
    DelayLine line{1};
    size_t delay = 1;
  };
  std::array<std::array<Comb, kCombs>, 2> combs_;
  std::array<std::array<AllPass, kAllPasses>, 2> allpasses_;
  float allpass_gain_ = 0.7f;
};

// Environmental reverb: the dry signal plus early reflections (a few taps
// after the reflections delay) and the late reverb (the tank, after the
// reverb delay), both scaled by the room level and filtered by the room's
// high-frequency level.
class I3dl2Reverb : public Effect {
 public:
  I3dl2Reverb(const I3dl2ReverbParams& p, int rate)
      : room_(millibels_to_gain(static_cast<float>(std::clamp(p.room, -10000, 0)))),
        reflections_(millibels_to_gain(static_cast<float>(std::clamp(p.reflections, -10000, 1000)))),
        reverb_(millibels_to_gain(static_cast<float>(std::clamp(p.reverb, -10000, 2000)))),
        reflections_delay_(static_cast<size_t>(std::clamp(p.reflections_delay, 0.0f, 0.3f) * rate)),
        reverb_delay_(static_cast<size_t>(std::clamp(p.reverb_delay, 0.0f, 0.1f) * rate)),
        lines_{DelayLine(longest_tap() + reverb_delay_ + 1), DelayLine(longest_tap() + reverb_delay_ + 1)},
        tank_(p.decay_time, p.decay_hf_ratio, p.diffusion, p.density, rate) {
    float hf_gain = millibels_to_gain(static_cast<float>(std::clamp(p.room_hf, -10000, 0)));
    float reference = std::clamp(p.hf_reference, 20.0f, rate / 2.0f - 1.0f);
    for (OnePole& f : room_filters_) f.set_gain_at(hf_gain, reference, static_cast<float>(rate));
  }

  void process(float* stereo, int frames) override {
    static constexpr float kTapGains[kTaps] = {1.0f, 0.8f, 0.6f, 0.45f};
    for (int i = 0; i < 2 * frames; ++i) {
      int c = i & 1;
      float in = room_filters_[c].process(stereo[i]);
      lines_[c].write(in);
      float early = 0.0f;
      for (int t = 0; t < kTaps; ++t) early += lines_[c].read(tap(t) + 1) * kTapGains[t];
      float late = tank_.process(c, lines_[c].read(reflections_delay_ + reverb_delay_ + 1));
      stereo[i] += room_ * (reflections_ * early * 0.35f + reverb_ * late);
    }
  }

 private:
  static constexpr int kTaps = 4;
  size_t tap(int t) const { return reflections_delay_ + reflections_delay_ * t / 2; }
  size_t longest_tap() const { return tap(kTaps - 1); }

  float room_;
  float reflections_;
  float reverb_;
  size_t reflections_delay_;
  size_t reverb_delay_;
  DelayLine lines_[2];
  OnePole room_filters_[2];
  ReverbTank tank_;
};

// Music reverb: the input at its gain, plus the tank's output at the mix level.
class Reverb : public Effect {
 public:
  Reverb(const ReverbParams& p, int rate)
      : in_gain_(db_to_gain(std::clamp(p.in_gain, -96.0f, 0.0f))),
        mix_(db_to_gain(std::clamp(p.reverb_mix, -96.0f, 0.0f))),
        tank_(std::clamp(p.reverb_time, 1.0f, 3000.0f) / 1000.0f, p.high_freq_rt_ratio, 100.0f, 100.0f, rate) {}

  void process(float* stereo, int frames) override {
    for (int i = 0; i < 2 * frames; ++i) {
      float in = stereo[i] * in_gain_;
      stereo[i] = in + mix_ * tank_.process(i & 1, in);
    }
  }

 private:
  float in_gain_;
  float mix_;
  ReverbTank tank_;
};

}  // namespace

std::unique_ptr<Effect> make_i3dl2_reverb(const I3dl2ReverbParams& p, int rate) {
  return std::make_unique<I3dl2Reverb>(p, rate);
}
std::unique_ptr<Effect> make_reverb(const ReverbParams& p, int rate) { return std::make_unique<Reverb>(p, rate); }

}  // namespace vx::sound
