#include "text/brush.h"

#include <array>
#include <utility>

namespace vx::text {
namespace {

using Pattern = std::array<uint8_t, 8>;

constexpr uint8_t rotate_right(uint8_t v, int n) {
  n &= 7;
  return static_cast<uint8_t>((v >> n) | (v << ((8 - n) & 7)));
}

constexpr uint8_t rotate_left(uint8_t v, int n) { return rotate_right(v, 8 - (n & 7)); }

// A pattern whose row r is `row` rotated right (down-right diagonals) or
// left (up-right diagonals) by r.
constexpr Pattern diagonal(uint8_t row, bool downward) {
  Pattern p{};
  for (int r = 0; r < 8; ++r) p[r] = downward ? rotate_right(row, r) : rotate_left(row, r);
  return p;
}

// Ordered-dither pattern with `dots` of the 64 pixels set, evenly spread.
constexpr Pattern percent(int dots) {
  constexpr int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                                {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                                {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                                {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};
  Pattern p{};
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c)
      if (kBayer[r][c] < dots) p[r] = static_cast<uint8_t>(p[r] | (0x80 >> c));
  return p;
}

constexpr Pattern rows(uint8_t even, uint8_t odd) { return {even, odd, even, odd, even, odd, even, odd}; }

// The hatch styles in Windows order.
constexpr std::array<Pattern, Brush::kHatchStyles> kPatterns = {{
    {0xFF, 0, 0, 0, 0, 0, 0, 0},                              // 0 horizontal
    rows(0x80, 0x80),                                         // 1 vertical
    diagonal(0x80, true),                                     // 2 forward diagonal
    diagonal(0x01, false),                                    // 3 backward diagonal
    {0xFF, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80},         // 4 cross
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},         // 5 diagonal cross
    percent(3),                                               // 6 5 percent
    percent(6),                                               // 7 10 percent
    percent(13),                                              // 8 20 percent
    percent(16),                                              // 9 25 percent
    percent(19),                                              // 10 30 percent
    percent(26),                                              // 11 40 percent
    percent(32),                                              // 12 50 percent
    percent(38),                                              // 13 60 percent
    percent(45),                                              // 14 70 percent
    percent(48),                                              // 15 75 percent
    percent(51),                                              // 16 80 percent
    percent(58),                                              // 17 90 percent
    diagonal(0x88, true),                                     // 18 light downward diagonal
    diagonal(0x11, false),                                    // 19 light upward diagonal
    diagonal(0xCC, true),                                     // 20 dark downward diagonal
    diagonal(0x33, false),                                    // 21 dark upward diagonal
    diagonal(0xE0, true),                                     // 22 wide downward diagonal
    diagonal(0x07, false),                                    // 23 wide upward diagonal
    rows(0x88, 0x88),                                         // 24 light vertical
    {0xFF, 0, 0, 0, 0xFF, 0, 0, 0},                           // 25 light horizontal
    rows(0xAA, 0xAA),                                         // 26 narrow vertical
    rows(0xFF, 0x00),                                         // 27 narrow horizontal
    rows(0xCC, 0xCC),                                         // 28 dark vertical
    {0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0},                     // 29 dark horizontal
    {0, 0, 0, 0, 0x88, 0x44, 0x22, 0x11},                     // 30 dashed downward diagonal
    {0, 0, 0, 0, 0x11, 0x22, 0x44, 0x88},                     // 31 dashed upward diagonal
    {0xF0, 0, 0, 0, 0x0F, 0, 0, 0},                           // 32 dashed horizontal
    {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08},         // 33 dashed vertical
    {0x80, 0x04, 0x40, 0x02, 0x10, 0x01, 0x20, 0x08},         // 34 small confetti
    {0xB1, 0x30, 0x03, 0x1B, 0xD8, 0xC0, 0x0C, 0x8D},         // 35 large confetti
    {0x81, 0x42, 0x24, 0x18, 0x81, 0x42, 0x24, 0x18},         // 36 zigzag
    {0x00, 0x18, 0xA4, 0x03, 0x00, 0x18, 0xA4, 0x03},         // 37 wave
    {0x01, 0x02, 0x04, 0x08, 0x18, 0x24, 0x42, 0x81},         // 38 diagonal brick
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},         // 39 horizontal brick
    {0x88, 0x54, 0x22, 0x45, 0x88, 0x14, 0x22, 0x51},         // 40 weave
    {0xAA, 0x55, 0xAA, 0x55, 0xF0, 0xF0, 0xF0, 0xF0},         // 41 plaid
    {0x00, 0x10, 0x08, 0x10, 0x00, 0x01, 0x80, 0x01},         // 42 divot
    {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00},         // 43 dotted grid
    {0x80, 0x00, 0x22, 0x00, 0x08, 0x00, 0x22, 0x00},         // 44 dotted diamond
    {0x03, 0x84, 0x48, 0x30, 0x0C, 0x02, 0x01, 0x01},         // 45 shingle
    {0xFF, 0x66, 0xFF, 0x99, 0xFF, 0x66, 0xFF, 0x99},         // 46 trellis
    {0x77, 0x89, 0x8F, 0x8F, 0x77, 0x98, 0xF8, 0xF8},         // 47 sphere
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},         // 48 small grid
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},         // 49 small checkerboard
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},         // 50 large checkerboard
    {0x82, 0x44, 0x28, 0x10, 0x28, 0x44, 0x82, 0x01},         // 51 outlined diamond
    {0x10, 0x38, 0x7C, 0xFE, 0x7C, 0x38, 0x10, 0x00},         // 52 solid diamond
}};

int32_t wrap(int32_t v, int32_t n) {
  int32_t r = v % n;
  return r < 0 ? r + n : r;
}

}  // namespace

Brush Brush::solid(uint32_t argb) {
  Brush b;
  b.foreground_ = argb;
  return b;
}

std::optional<Brush> Brush::hatch(int32_t style, uint32_t foreground, uint32_t background) {
  if (style < 0 || style >= kHatchStyles) return std::nullopt;
  Brush b;
  b.kind_ = Kind::kHatch;
  b.foreground_ = foreground;
  b.background_ = background;
  b.pattern_ = kPatterns[static_cast<size_t>(style)].data();
  return b;
}

std::optional<Brush> Brush::texture(codec::ArgbPixels image) {
  if (image.empty()) return std::nullopt;
  Brush b;
  b.kind_ = Kind::kTexture;
  b.image_ = std::move(image);
  return b;
}

uint32_t Brush::colour_at(int32_t x, int32_t y) const {
  switch (kind_) {
    case Kind::kSolid:
      return foreground_;
    case Kind::kHatch:
      return (pattern_[wrap(y, 8)] & (0x80 >> wrap(x, 8))) ? foreground_ : background_;
    case Kind::kTexture:
      return image_.at(wrap(x, image_.width), wrap(y, image_.height));
  }
  return 0;
}

}  // namespace vx::text
