// Drawing text into an ARGB pixel buffer, the way texture text is drawn:
// from the top-left corner, lines broken at CR LF, LF or CR, each line one
// font height below the previous, painted with a brush over what is there.
#pragma once
#include <cstddef>
#include <string_view>

#include "textbase/fonts.h"
#include "codec/argb_pixels.h"
#include "text/brush.h"

namespace vx::text {

struct TextDecoration {
  bool underline = false;
  bool strikeout = false;
};

// The rows of a pixel buffer in the order text is drawn (y = 0 is the top),
// wherever they lie in memory: row y starts `stride` words after row y - 1.
// A bottom-up view (negative stride) draws straight into the row order of a
// bottom-up BMP or GL texture.
struct CanvasRows {
  uint32_t* top = nullptr;
  std::ptrdiff_t stride = 0;
  int32_t width = 0;
  int32_t height = 0;

  uint32_t* row(int32_t y) const { return top + y * stride; }
};

CanvasRows canvas_rows(codec::ArgbPixels& pixels, bool bottom_up);

// Glyphs come from the font's cache; parts outside the buffer are cut off.
// Brush patterns are placed by the canvas's own (top-down) coordinates.
void draw_text(const CanvasRows& canvas, textbase::Font& font, std::u32string_view text, TextDecoration decoration,
               const Brush& brush);
void draw_text(codec::ArgbPixels& canvas, textbase::Font& font, std::u32string_view text, TextDecoration decoration,
               const Brush& brush);

// Paints `coverage` (0-255) of the brush colour over one pixel, source over
// destination, on non-premultiplied ARGB.
void blend_pixel(uint32_t& destination, uint32_t source, uint8_t coverage);

}  // namespace vx::text
