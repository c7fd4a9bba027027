// Values of the sound library's published interface that games pass and
// receive: channel states, flags, attributes, data requests, effect types.
#pragma once
#include <cstdint>

namespace vx::sound {

enum class ChannelState { stopped = 0, playing = 1, stalled = 2, paused = 3 };

constexpr uint32_t kSampleLoop = 4;  // channel flag: loop at the end
constexpr int kAttributeVolume = 2;  // channel volume, 0 silent, 1 full, above 1 amplifies

// Data requests: a byte count (with optional flags) or an FFT.
constexpr uint32_t kDataFft256 = 0x80000000;  // low 4 bits select 256 << n samples, n 0..7
constexpr uint32_t kDataFft512 = 0x80000001;
constexpr uint32_t kDataFftIndividual = 0x10;  // one spectrum per channel, interleaved
constexpr uint32_t kDataFftNoWindow = 0x20;    // no Hann window
constexpr uint32_t kDataFftRemoveDc = 0x40;    // subtract the mean first
constexpr uint32_t kDataFftComplex = 0x80;     // real and imaginary parts instead of magnitudes
constexpr uint32_t kDataFftNyquist = 0x100;    // add the Nyquist bin
constexpr uint32_t kDataFixed = 0x20000000;
constexpr uint32_t kDataFloat = 0x40000000;    // the byte count counts 32-bit float samples
constexpr uint32_t kDataLengthMask = 0x0FFFFFFF;

// The nine standard effect types.
enum EffectType {
  kFxChorus = 0,
  kFxCompressor = 1,
  kFxDistortion = 2,
  kFxEcho = 3,
  kFxFlanger = 4,
  kFxGargle = 5,
  kFxI3dl2Reverb = 6,
  kFxParamEq = 7,
  kFxReverb = 8,
};

}  // namespace vx::sound
