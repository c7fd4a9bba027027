/*
 * Turns a packed request word into an FftRequest, then computes the spectrum it asks for.
 * compute_spectrum builds either one averaged signal or one signal per channel from the
 * interleaved frames and passes each to transform. transform takes out the mean if asked, applies
 * a Hann window if asked, and runs a kiss real FFT. It also reports the amplitude scale, which
 * depends only on the size and the window flag. The bins are then written bin by bin, with the
 * signals interleaved inside each bin.
 */
#include "sound/spectrum.h"

#include <kiss_fftr.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "sound/sound_values.h"

namespace vx::sound {
namespace {

// Frees the FFT plan that transform allocates for each call once the unique_ptr goes out of scope.
struct FftrDeleter {
  void operator()(kiss_fftr_state* cfg) const { kiss_fftr_free(cfg); }
};

// The spectrum of one signal of request.size samples.
std::vector<kiss_fft_cpx> transform(const FftRequest& request, std::vector<float> signal, float& scale) {
  const int n = request.size;
  if (request.remove_dc) {
    double mean = 0;
    for (float v : signal) mean += v;
    mean /= n;
    for (float& v : signal) v -= static_cast<float>(mean);
  }
  // Without a window the scale is 2/n; for n = 256 that is 1/128. A sine of amplitude A centred on
  // a bin gives |X| ≈ A·n/2, which this scale maps back to A. The Hann weights sum to about n/2,
  // so windowing roughly doubles the scale.
  double window_sum = n;
  if (request.window) {
    window_sum = 0;
    for (int i = 0; i < n; ++i) {
      // Dividing by n - 1 makes the weight 0 at both ends and close to 1 in the middle.
      float w = 0.5f - 0.5f * std::cos(2.0f * std::numbers::pi_v<float> * i / (n - 1));
      signal[i] *= w;
      window_sum += w;
    }
  }
  // Every signal gets the same value here, so the caller can keep the one from the last call.
  scale = static_cast<float>(2.0 / window_sum);
  std::unique_ptr<kiss_fftr_state, FftrDeleter> cfg(kiss_fftr_alloc(n, 0, nullptr, nullptr));
  // A real FFT of n samples yields n/2 + 1 bins, from DC up to and including Nyquist.
  std::vector<kiss_fft_cpx> bins(n / 2 + 1);
  kiss_fftr(cfg.get(), signal.data(), bins.data());
  return bins;
}

}  // namespace

std::optional<FftRequest> fft_request(uint32_t request) {
  if (!(request & kDataFft256)) return std::nullopt;
  // The low four bits select the size: 0 gives 256 and 7 gives 256 << 7 = 32768, while 8 to 15 are
  // refused.
  uint32_t selector = request & 0x0F;
  if (selector > 7) return std::nullopt;
  FftRequest r;
  r.size = 256 << selector;
  r.window = !(request & kDataFftNoWindow);
  r.remove_dc = request & kDataFftRemoveDc;
  r.individual = request & kDataFftIndividual;
  r.complex = request & kDataFftComplex;
  r.nyquist = request & kDataFftNyquist;
  return r;
}

size_t compute_spectrum(const FftRequest& request, std::span<const float> samples, int channels, std::span<float> out) {
  const int n = request.size;
  // Nothing is written when fewer than n frames are supplied; only the first n frames are read.
  if (channels < 1 || samples.size() < static_cast<size_t>(n) * channels) return 0;
  const int signals = request.individual ? channels : 1;
  std::vector<std::vector<kiss_fft_cpx>> spectra;
  float scale = 0;
  for (int s = 0; s < signals; ++s) {
    std::vector<float> signal(n);
    for (int i = 0; i < n; ++i) {
      if (request.individual) {
        signal[i] = samples[static_cast<size_t>(i) * channels + s];
      } else {
        float sum = 0;
        for (int c = 0; c < channels; ++c) sum += samples[static_cast<size_t>(i) * channels + c];
        signal[i] = sum / channels;
      }
    }
    spectra.push_back(transform(request, std::move(signal), scale));
  }

  // For n = 256, bins 0 to 127 are written, or 0 to 128 with the Nyquist flag.
  const int bins = n / 2 + (request.nyquist ? 1 : 0);
  size_t written = 0;
  // Values past the end of out are dropped, so the last bin may be only partly written; written
  // counts only the values actually stored.
  auto put = [&](float v) {
    if (written < out.size()) out[written++] = v;
  };
  for (int k = 0; k < bins && written < out.size(); ++k) {
    // DC and Nyquist appear once in the spectrum, every other bin twice.
    float bin_scale = (k == 0 || k == n / 2) ? scale / 2 : scale;
    for (const std::vector<kiss_fft_cpx>& spectrum : spectra) {
      const kiss_fft_cpx& x = spectrum[k];
      if (request.complex) {
        put(x.r * bin_scale);
        put(x.i * bin_scale);
      } else {
        put(std::hypot(x.r, x.i) * bin_scale);
      }
    }
  }
  return written;
}

}  // namespace vx::sound
