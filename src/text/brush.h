// Brushes that texture text is painted with: a solid colour, one of the 53
// two-colour hatch patterns (8 x 8 pixels, numbered as Windows numbers its
// hatch styles) or an image tiled from the bitmap's top-left corner.
// Colours are ARGB words (alpha in bits 24-31, blue in bits 0-7).
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "codec/argb_pixels.h"

namespace vx::text {

class Brush {
 public:
  static Brush solid(uint32_t argb);
  // Hatch styles 0 (horizontal lines) to 52 (solid diamond); other styles
  // give no brush.
  static std::optional<Brush> hatch(int32_t style, uint32_t foreground, uint32_t background);
  // An image with at least one pixel; an empty image gives no brush.
  static std::optional<Brush> texture(codec::ArgbPixels image);

  static constexpr int32_t kHatchStyles = 53;

  // Colour of the brush at a pixel of the bitmap being drawn.
  uint32_t colour_at(int32_t x, int32_t y) const;

  // The colour of a solid brush, which is the same at every pixel.
  std::optional<uint32_t> solid_colour() const {
    return kind_ == Kind::kSolid ? std::optional<uint32_t>(foreground_) : std::nullopt;
  }

 private:
  enum class Kind { kSolid, kHatch, kTexture };
  Kind kind_ = Kind::kSolid;
  uint32_t foreground_ = 0xFFFFFFFF;
  uint32_t background_ = 0;
  const uint8_t* pattern_ = nullptr;  // 8 rows, bit 7 is the leftmost pixel
  codec::ArgbPixels image_;
};

}  // namespace vx::text
