// FFT of a channel's most recent samples, as sound visualisers read it.
#pragma once
#include <cstdint>
#include <optional>
#include <span>

namespace vx::sound {

struct FftRequest {
  int size = 256;  // samples: 256, 512, ... 32768
  bool window = true;
  bool remove_dc = false;
  bool individual = false;
  bool complex = false;
  bool nyquist = false;
};

// The FFT a data request asks for; nothing when the request is a byte count,
// or when its size selector is beyond the largest FFT.
std::optional<FftRequest> fft_request(uint32_t request);

// Transforms `samples` (request.size frames of `channels` interleaved floats,
// oldest first): Hann window unless switched off, then for bins 0 up to
// size/2 (size/2 included with the Nyquist flag) the magnitude scaled so that
// a sine of amplitude A centred on a bin reads A; or the real and imaginary
// parts with the complex flag. Channels are averaged first unless each gets
// its own spectrum (values then interleave by channel within each bin).
// Writes at most out.size() values and returns how many it wrote.
size_t compute_spectrum(const FftRequest& request, std::span<const float> samples, int channels, std::span<float> out);

}  // namespace vx::sound
