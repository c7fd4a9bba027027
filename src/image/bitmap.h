// The image object: a 32-bit ARGB bitmap that scripts load, create, edit,
// encode and turn into textures. Pixels are ARGB words (blue in bits 0-7,
// alpha in bits 24-31), top row first. A bitmap remembers the format it was
// decoded from ("own format") and whether its pixel format carries alpha:
// without alpha (24-bit sources such as JPEG or 24-bit BMP) every pixel's
// alpha reads 255 whatever is written.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "codec/image_codec.h"

namespace vx::image {

class Bitmap {
 public:
  // Decodes any supported format. False leaves the bitmap empty.
  bool load(std::string_view bytes, bool effect);
  // A blank bitmap: transparent black with alpha, opaque black without. It
  // has no own format. False (and empty) for a size out of limits.
  bool create(int width, int height, bool alpha, bool effect);
  // Back to empty: no pixels, width and height 0.
  void free();

  bool empty() const { return pixels_.empty(); }
  int width() const { return width_; }
  int height() const { return height_; }
  codec::ImageFormat own_format() const { return own_format_; }
  bool has_alpha() const { return has_alpha_; }
  codec::ArgbView view() const { return {pixels_.data(), width_, height_}; }

  // Encoded in the format the bitmap was decoded from (BMP, PNG, JPEG, GIF);
  // empty bytes for a bitmap without one (created, scaled, or from a format
  // we do not write).
  std::string encode_own() const;
  // Encoded as BMP (32-bit with alpha, else 24-bit), PNG, JPEG or GIF;
  // empty for an empty bitmap or another format.
  std::string encode(codec::ImageFormat format) const;

  // The pixel at (x, y); 0 outside the bitmap.
  uint32_t pixel(int x, int y) const;
  // Outside the bitmap nothing happens.
  void set_pixel(int x, int y, uint32_t argb);

  // Every pixel XOR 0x00FFFFFF: colours inverted, alpha kept.
  void invert();
  // Grey level truncate(0.3 B + 0.59 G + 0.11 R) in all three colour
  // channels, alpha kept. (Blue has the large weight, red the small one.)
  void grey();
  // Mirror left-right, then top-bottom.
  void flip(bool horizontal, bool vertical);
  // Average of each pixel and its 4 (or 8 with diagonals) neighbours inside
  // the bitmap, per channel alpha included, minus bias: below 0 gives 0,
  // above 255 keeps the low 8 bits. Every pass reads the pixels as they were
  // before the call, so any number of passes above 0 gives one pass's result.
  void box_blur(int passes, bool diagonals, int bias);
  // Gaussian blur of `radius` pixels (0 < radius <= 255), only for bitmaps
  // made with the effect flag. expand_edge lets the transparent outside
  // bleed into the edges (soft edges); otherwise the edges stay hard.
  void blur_effect(float radius, bool expand_edge);
  // Every pixel equal to `from` becomes `to`.
  void replace_colour(uint32_t from, uint32_t to);
  // Bilinear resampling to width x height; the result is 32-bit ARGB with no
  // own format. A size out of limits leaves the bitmap empty.
  void scale(int width, int height);

 private:
  void store(size_t index, uint32_t argb) { pixels_[index] = has_alpha_ ? argb : argb | 0xFF000000u; }

  int width_ = 0;
  int height_ = 0;
  std::vector<uint32_t> pixels_;
  codec::ImageFormat own_format_ = codec::ImageFormat::none;
  bool has_alpha_ = true;
  bool effect_ = false;
};

}  // namespace vx::image
