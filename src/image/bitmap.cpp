/*
 * Bitmap keeps ARGB words in one row-major vector beside its width and height, and load and create
 * both call free first, so a failed call leaves an empty bitmap. Pixel writes made through store
 * force alpha to 255 when has_alpha_ is false, so a bitmap without alpha stays opaque. The
 * Gaussian blur and scaling work on premultiplied float channels (premultiplied, then to_argb
 * back), so transparent pixels add no colour to their neighbours. The box blur and the per-pixel
 * edits work on the 8-bit words directly.
 */
#include "image/bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "codec/image_formats.h"

namespace vx::image {
namespace {

using Channels = std::array<float, 4>;  // premultiplied blue, green, red, and alpha

// Colour channels are scaled by alpha/255 while alpha stays in 0..255; for 0x80FF0000, a is
// 128/255 (about 0.502), so red becomes 128 and alpha 128.
Channels premultiplied(uint32_t p) {
  const float a = static_cast<float>(p >> 24) / 255.0f;
  return {(p & 0xFF) * a, (p >> 8 & 0xFF) * a, (p >> 16 & 0xFF) * a, static_cast<float>(p >> 24)};
}

// Undoes premultiplied: each colour is multiplied by 255/alpha and rounded, so red 128 at alpha
// 128 gives 128*255/128 + 0.5 = 255.5, truncated to 255.
uint32_t to_argb(const Channels& c) {
  const float a = std::clamp(c[3], 0.0f, 255.0f);
  // A fully transparent result loses its colour and comes out as 0.
  if (a <= 0.0f) return 0;
  auto channel = [&](float v) {
    return static_cast<uint32_t>(std::clamp(v * 255.0f / a + 0.5f, 0.0f, 255.0f));
  };
  return static_cast<uint32_t>(a + 0.5f) << 24 | channel(c[2]) << 16 | channel(c[1]) << 8 | channel(c[0]);
}

// Normalised Gaussian weights for offsets -r..r with sigma = radius / 2.
std::vector<float> gaussian_kernel(float radius) {
  // Radius 3 gives r = 3, seven weights and sigma 1.5; the 0.5 floor keeps a radius such as 0.4 (r
  // = 1) from getting a sigma of 0.2.
  const int r = static_cast<int>(std::ceil(radius));
  const float sigma = std::max(radius / 2.0f, 0.5f);
  std::vector<float> k(2 * r + 1);
  float sum = 0;
  for (int i = -r; i <= r; ++i) sum += k[i + r] = std::exp(-(i * i) / (2 * sigma * sigma));
  for (float& w : k) w /= sum;
  return k;
}

// One direction of the Gaussian over `count` lines of `length` samples, `step`
// apart. Samples outside are transparent when expand_edge, otherwise the
// weights of the samples inside are renormalised.
void blur_lines(std::vector<Channels>& data, int count, int length, size_t line_step, size_t step,
                const std::vector<float>& kernel, bool expand_edge) {
  // The kernel always has an odd length 2r+1, so r is its centre index.
  const int r = static_cast<int>(kernel.size() / 2);
  std::vector<Channels> line(length);
  for (int l = 0; l < count; ++l) {
    const size_t base = l * line_step;
    // The line is copied out first because results are written back in place, and later samples
    // must still read unblurred values.
    for (int i = 0; i < length; ++i) line[i] = data[base + i * step];
    for (int i = 0; i < length; ++i) {
      Channels sum{};
      float weight = 0;
      for (int k = -r; k <= r; ++k) {
        const int j = i + k;
        if (j < 0 || j >= length) continue;
        const float w = kernel[k + r];
        weight += w;
        for (int c = 0; c < 4; ++c) sum[c] += line[j][c] * w;
      }
      // With expand_edge the weight that falls outside is not made up, so it acts as transparent
      // samples; otherwise dividing by the inside weight keeps edge pixels at full strength.
      const float scale = expand_edge || weight <= 0 ? 1.0f : 1.0f / weight;
      for (int c = 0; c < 4; ++c) data[base + i * step][c] = sum[c] * scale;
    }
  }
}

}  // namespace

bool Bitmap::load(std::string_view bytes, bool effect) {
  free();
  effect_ = effect;
  auto info = codec::read_image_info(bytes);
  // Decoding is tried only when the header could be read; either step failing gives false with the
  // bitmap already freed.
  auto image = info ? codec::decode_argb(bytes, *info) : std::nullopt;
  if (!image) return false;
  width_ = image->width;
  height_ = image->height;
  pixels_ = std::move(image->pixels);
  own_format_ = info->format;
  has_alpha_ = info->has_alpha;
  return true;
}

bool Bitmap::create(int width, int height, bool alpha, bool effect) {
  free();
  effect_ = effect;
  // The size check comes after free, so a refused size leaves the bitmap empty.
  if (!codec::image_size_allowed(width, height)) return false;
  width_ = width;
  height_ = height;
  has_alpha_ = alpha;
  // Without alpha the fill is opaque black, matching what store would force.
  pixels_.assign(static_cast<size_t>(width) * height, alpha ? 0u : 0xFF000000u);
  return true;
}

// has_alpha_ goes back to true, so store on a later bitmap keeps alpha unless create or load says
// otherwise.
void Bitmap::free() {
  pixels_.clear();
  pixels_.shrink_to_fit();
  width_ = height_ = 0;
  own_format_ = codec::ImageFormat::none;
  has_alpha_ = true;
}

std::string Bitmap::encode_own() const { return encode(own_format_); }

std::string Bitmap::encode(codec::ImageFormat format) const {
  const codec::ImageFormatEntry* f = codec::image_format(format);
  // A format with no entry or no encoder gives empty bytes, as does own_format_ none.
  if (empty() || !f || !f->encode) return {};
  return f->encode(view(), has_alpha_);
}

uint32_t Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Bitmap::set_pixel(int x, int y, uint32_t argb) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  store(static_cast<size_t>(y) * width_ + x, argb);
}

void Bitmap::invert() {
  for (uint32_t& p : pixels_) p ^= 0x00FFFFFFu;
}

void Bitmap::grey() {
  for (uint32_t& p : pixels_) {
    const uint32_t b = p & 0xFF, g = p >> 8 & 0xFF, r = p >> 16 & 0xFF;
    const uint32_t level = (30 * b + 59 * g + 11 * r) / 100;  // exact, so white stays 255
    p = (p & 0xFF000000u) | level << 16 | level << 8 | level;
  }
}

// The vertical swap runs over half the rows, so the middle row of an odd height stays put.
void Bitmap::flip(bool horizontal, bool vertical) {
  if (empty()) return;
  const size_t w = width_;
  if (horizontal)
    for (int y = 0; y < height_; ++y) std::reverse(pixels_.begin() + y * w, pixels_.begin() + (y + 1) * w);
  if (vertical)
    for (int y = 0; y < height_ / 2; ++y)
      std::swap_ranges(pixels_.begin() + y * w, pixels_.begin() + (y + 1) * w,
                       pixels_.begin() + (height_ - 1 - y) * w);
}

// The copy in original means every output reads unblurred neighbours, so passes only gates whether
// the blur runs.
void Bitmap::box_blur(int passes, bool diagonals, int bias) {
  if (empty() || passes < 1) return;
  // The first five offsets are the centre and its four edge neighbours; the last four are the
  // diagonals.
  static constexpr int kDx[] = {0, 1, -1, 0, 0, 1, -1, -1, 1};
  static constexpr int kDy[] = {0, 0, 0, 1, -1, 1, -1, 1, -1};
  const int samples = diagonals ? 9 : 5;
  const std::vector<uint32_t> original = pixels_;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      int64_t sum[4] = {};  // blue, green, red, alpha
      int64_t count = 0;
      for (int s = 0; s < samples; ++s) {
        const int sx = x + kDx[s], sy = y + kDy[s];
        if (sx < 0 || sy < 0 || sx >= width_ || sy >= height_) continue;
        const uint32_t p = original[static_cast<size_t>(sy) * width_ + sx];
        for (int c = 0; c < 4; ++c) sum[c] += p >> (8 * c) & 0xFF;
        ++count;
      }
      uint32_t result = 0;
      for (int c = 0; c < 4; ++c) {
        // count is at least 1 because the centre is always inside; the division truncates, so 10,
        // 10, 10, 10, 11 gives 10, and a bias of 20 then gives -10, stored as 0.
        const int64_t v = sum[c] / count - bias;
        result |= static_cast<uint32_t>(v < 0 ? 0 : v & 0xFF) << (8 * c);
      }
      store(static_cast<size_t>(y) * width_ + x, result);
    }
  }
}

void Bitmap::blur_effect(float radius, bool expand_edge) {
  // The negated comparison also refuses a NaN radius.
  if (!effect_ || empty() || !(radius > 0.0f) || radius > 255.0f) return;
  const std::vector<float> kernel = gaussian_kernel(radius);
  std::vector<Channels> data(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), data.begin(), premultiplied);
  const size_t w = width_;
  // Rows are blurred first, then columns; the separable passes together give the two-dimensional
  // Gaussian.
  blur_lines(data, height_, width_, w, 1, kernel, expand_edge);
  blur_lines(data, width_, height_, 1, w, kernel, expand_edge);
  // Writing through store keeps a bitmap without alpha opaque.
  for (size_t i = 0; i < data.size(); ++i) store(i, to_argb(data[i]));
}

void Bitmap::replace_colour(uint32_t from, uint32_t to) {
  for (size_t i = 0; i < pixels_.size(); ++i)
    if (pixels_[i] == from) store(i, to);
}

void Bitmap::scale(int width, int height) {
  // The source is moved out before create, because create calls free, which clears pixels_ and the
  // size.
  const std::vector<uint32_t> source = std::move(pixels_);
  const int sw = width_, sh = height_;
  const bool effect = effect_;
  if (!create(width, height, true, effect) || source.empty()) return;
  // Pixel centres map onto pixel centres; samples beyond the edge clamp.
  const float fx = static_cast<float>(sw) / width, fy = static_cast<float>(sh) / height;
  for (int y = 0; y < height; ++y) {
    // Centres map onto centres: halving a 4-pixel row (fx = 2), x = 0 maps to 0.5*2 - 0.5 = 0.5,
    // so it mixes source pixels 0 and 1 equally.
    const float sy = std::clamp((y + 0.5f) * fy - 0.5f, 0.0f, static_cast<float>(sh - 1));
    const int y0 = static_cast<int>(sy), y1 = std::min(y0 + 1, sh - 1);
    const float ty = sy - y0;
    for (int x = 0; x < width; ++x) {
      const float sx = std::clamp((x + 0.5f) * fx - 0.5f, 0.0f, static_cast<float>(sw - 1));
      const int x0 = static_cast<int>(sx), x1 = std::min(x0 + 1, sw - 1);
      const float tx = sx - x0;
      const Channels a = premultiplied(source[static_cast<size_t>(y0) * sw + x0]);
      const Channels b = premultiplied(source[static_cast<size_t>(y0) * sw + x1]);
      const Channels c = premultiplied(source[static_cast<size_t>(y1) * sw + x0]);
      const Channels d = premultiplied(source[static_cast<size_t>(y1) * sw + x1]);
      Channels mix;
      for (int i = 0; i < 4; ++i) {
        const float top = a[i] + (b[i] - a[i]) * tx, bottom = c[i] + (d[i] - c[i]) * tx;
        mix[i] = top + (bottom - top) * ty;
      }
      // create made the bitmap with alpha, so store would change nothing and the word is written
      // directly.
      pixels_[static_cast<size_t>(y) * width + x] = to_argb(mix);
    }
  }
}

}  // namespace vx::image
