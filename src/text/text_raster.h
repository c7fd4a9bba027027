// Drawing text into an ARGB pixel buffer, the way texture text is drawn:
// from the top-left corner, lines broken at CR LF, LF or CR, each line one
// font height below the previous, painted with a brush over what is there.
#pragma once
#include <string_view>

#include "platform/fonts.h"
#include "text/argb_pixels.h"
#include "text/brush.h"

namespace vx::text {

struct TextDecoration {
  bool underline = false;
  bool strikeout = false;
};

// Glyphs come from the font's cache; parts outside the buffer are cut off.
void draw_text(ArgbPixels& canvas, Font& font, std::u32string_view text, TextDecoration decoration,
               const Brush& brush);

// Paints `coverage` (0-255) of the brush colour over one pixel, source over
// destination, on non-premultiplied ARGB.
void blend_pixel(uint32_t& destination, uint32_t source, uint8_t coverage);

}  // namespace vx::text
