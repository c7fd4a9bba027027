// Effects built on delay lines: chorus and flanger (a delay swept by a
// low-frequency oscillator, fed back and mixed with the dry signal) and echo.
#include <algorithm>

#include "sound/dsp.h"
#include "sound/effects.h"

namespace vx::sound {
namespace {

// Chorus and flanger differ only in their parameters. The delay swings around
// its centre by `depth` percent of itself; the right channel's oscillator
// runs ahead of the left by the phase setting (in quarter cycles from -180°).
class ModulatedDelay : public Effect {
 public:
  ModulatedDelay(float wet_dry_mix, float depth, float feedback, float frequency, int waveform, float delay_ms,
                 int phase, int rate)
      : wet_(std::clamp(wet_dry_mix, 0.0f, 100.0f) / 100.0f),
        feedback_(std::clamp(feedback, -99.0f, 99.0f) / 100.0f),
        centre_(std::max(delay_ms, 0.0f) * rate / 1000.0f),
        swing_(centre_ * std::clamp(depth, 0.0f, 100.0f) / 100.0f),
        lines_{DelayLine(static_cast<size_t>(centre_ + swing_) + 2), DelayLine(static_cast<size_t>(centre_ + swing_) + 2)},
        lfos_{Lfo(frequency, static_cast<float>(rate), waveform == 1, 0.0f),
              Lfo(frequency, static_cast<float>(rate), waveform == 1, (std::clamp(phase, 0, 4) - 2) * 0.25f)} {}

  void process(float* stereo, int frames) override {
    for (int i = 0; i < frames; ++i) {
      for (int c = 0; c < 2; ++c) {
        float& x = stereo[2 * i + c];
        float delay = std::max(centre_ + swing_ * lfos_[c].next(), 1.0f);
        float delayed = lines_[c].read(delay);
        lines_[c].write(x + feedback_ * delayed);
        x = x * (1.0f - wet_) + delayed * wet_;
      }
    }
  }

 private:
  float wet_;
  float feedback_;
  float centre_;  // samples
  float swing_;   // samples
  DelayLine lines_[2];
  Lfo lfos_[2];
};

class Echo : public Effect {
 public:
  Echo(const EchoParams& p, int rate)
      : wet_(std::clamp(p.wet_dry_mix, 0.0f, 100.0f) / 100.0f),
        feedback_(std::clamp(p.feedback, 0.0f, 100.0f) / 100.0f),
        delays_{samples(p.left_delay, rate), samples(p.right_delay, rate)},
        swap_(p.pan_delay != 0),
        lines_{DelayLine(delays_[0]), DelayLine(delays_[1])} {}

  void process(float* stereo, int frames) override {
    for (int i = 0; i < frames; ++i) {
      float* x = stereo + 2 * i;
      float left = lines_[0].read(delays_[0]);
      float right = lines_[1].read(delays_[1]);
      lines_[0].write(x[0] + feedback_ * (swap_ ? right : left));
      lines_[1].write(x[1] + feedback_ * (swap_ ? left : right));
      x[0] = x[0] * (1.0f - wet_) + left * wet_;
      x[1] = x[1] * (1.0f - wet_) + right * wet_;
    }
  }

 private:
  // Delays of 1 to 2000 ms.
  static size_t samples(float ms, int rate) {
    return static_cast<size_t>(std::clamp(ms, 1.0f, 2000.0f) * static_cast<float>(rate) / 1000.0f);
  }

  float wet_;
  float feedback_;
  size_t delays_[2];
  bool swap_;
  DelayLine lines_[2];
};

}  // namespace

std::unique_ptr<Effect> make_chorus(const ChorusParams& p, int rate) {
  return std::make_unique<ModulatedDelay>(p.wet_dry_mix, p.depth, p.feedback, p.frequency, p.waveform, p.delay,
                                          p.phase, rate);
}

std::unique_ptr<Effect> make_flanger(const FlangerParams& p, int rate) {
  return std::make_unique<ModulatedDelay>(p.wet_dry_mix, p.depth, p.feedback, p.frequency, p.waveform, p.delay,
                                          p.phase, rate);
}

std::unique_ptr<Effect> make_echo(const EchoParams& p, int rate) { return std::make_unique<Echo>(p, rate); }

}  // namespace vx::sound
