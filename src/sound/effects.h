// The nine standard effects applied to a channel in the mixer, each with the
// standard default parameters of its type. Effects process interleaved stereo
// float frames at the mixer's rate, in place.
#pragma once
#include <memory>

namespace vx::sound {

class Effect {
 public:
  virtual ~Effect() = default;
  virtual void process(float* stereo, int frames) = 0;
};

// Parameters with their standard defaults. Mixes, depths and feedbacks are
// percentages; times in milliseconds unless named otherwise.
struct ChorusParams {
  float wet_dry_mix = 50;
  float depth = 10;
  float feedback = 25;
  float frequency = 1.1f;  // hertz
  int waveform = 1;        // 0 triangle, 1 sine
  float delay = 16;
  int phase = 3;  // right against left: 0 -180°, 1 -90°, 2 0°, 3 90°, 4 180°
};

struct CompressorParams {
  float gain = 0;  // dB after compression
  float attack = 10;
  float release = 200;
  float threshold = -20;  // dB
  float ratio = 3;
  float predelay = 4;
};

struct DistortionParams {
  float gain = -18;  // dB
  float edge = 15;   // percent of distortion intensity
  float post_eq_center = 2400;     // hertz
  float post_eq_bandwidth = 2400;  // hertz
  float pre_lowpass_cutoff = 8000;  // hertz
};

struct EchoParams {
  float wet_dry_mix = 50;
  float feedback = 50;
  float left_delay = 500;
  float right_delay = 500;
  int pan_delay = 0;  // 1 swaps the channels on each repeat
};

struct FlangerParams {
  float wet_dry_mix = 50;
  float depth = 100;
  float feedback = -50;
  float frequency = 0.25f;
  int waveform = 1;
  float delay = 2;
  int phase = 2;
};

struct GargleParams {
  int rate_hz = 20;
  int wave_shape = 0;  // 0 triangle, 1 square
};

struct I3dl2ReverbParams {
  int room = -1000;    // millibels
  int room_hf = -100;  // millibels at hf_reference
  float room_rolloff_factor = 0;
  float decay_time = 1.49f;  // seconds
  float decay_hf_ratio = 0.83f;
  int reflections = -2602;        // millibels
  float reflections_delay = 0.007f;  // seconds
  int reverb = 200;               // millibels
  float reverb_delay = 0.011f;    // seconds
  float diffusion = 100;
  float density = 100;
  float hf_reference = 5000;  // hertz
};

struct ParamEqParams {
  float center = 8000;   // hertz
  float bandwidth = 12;  // semitones
  float gain = 0;        // dB
};

struct ReverbParams {
  float in_gain = 0;     // dB
  float reverb_mix = 0;  // dB
  float reverb_time = 1000;
  float high_freq_rt_ratio = 0.001f;
};

std::unique_ptr<Effect> make_chorus(const ChorusParams& p, int rate);
std::unique_ptr<Effect> make_compressor(const CompressorParams& p, int rate);
std::unique_ptr<Effect> make_distortion(const DistortionParams& p, int rate);
std::unique_ptr<Effect> make_echo(const EchoParams& p, int rate);
std::unique_ptr<Effect> make_flanger(const FlangerParams& p, int rate);
std::unique_ptr<Effect> make_gargle(const GargleParams& p, int rate);
std::unique_ptr<Effect> make_i3dl2_reverb(const I3dl2ReverbParams& p, int rate);
std::unique_ptr<Effect> make_param_eq(const ParamEqParams& p, int rate);
std::unique_ptr<Effect> make_reverb(const ReverbParams& p, int rate);

// An effect of one of the nine types (see EffectType) with its default
// parameters; null for any other type.
std::unique_ptr<Effect> make_effect(int type, int rate);

}  // namespace vx::sound
