/*
 * Rasterises UTF-32 text into a row view of an ARGB buffer. draw_text picks a colour source: one
 * fixed colour for a solid brush, else a per-pixel brush lookup. It hands that source to
 * draw_lines, which splits the text at CR LF, LF or CR, lays glyphs along each baseline and adds
 * underline and strikeout bars. Glyph coverage and bars both go through blend_pixel, and
 * canvas_rows builds the row view.
 */
#include "text/text_raster.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace vx::text {
namespace {

// A horizontal bar of full coverage (underline, strikeout) from x0 to x1.
template <typename ColourAt>
void fill_bar(const CanvasRows& canvas, int32_t x0, int32_t x1, int32_t y0, int32_t thickness,
              const ColourAt& colour_at) {
  // Clamps the bar to the canvas; an x0 at or past x1, or a band wholly outside 0..height, draws
  // nothing.
  x0 = std::max(x0, 0);
  x1 = std::min(x1, canvas.width);
  for (int32_t y = std::max(y0, 0); y < std::min(y0 + thickness, canvas.height); ++y) {
    uint32_t* row = canvas.row(y);
    for (int32_t x = x0; x < x1; ++x) blend_pixel(row[x], colour_at(x, y), 255);
  }
}

template <typename ColourAt>
void draw_glyph(const CanvasRows& canvas, const textbase::Glyph& g, int32_t pen_x, int32_t baseline,
                const ColourAt& colour_at) {
  const int32_t left = pen_x + g.left;
  const int32_t top = baseline - g.top;
  // Only glyph columns and rows that land on the canvas are walked; e.g. left = -3, width 10 on a
  // 100-wide canvas gives col0 = 3, col1 = 10.
  const int32_t col0 = std::max(0, -left), col1 = std::min(g.width, canvas.width - left);
  const int32_t row0 = std::max(0, -top), row1 = std::min(g.height, canvas.height - top);
  for (int32_t row = row0; row < row1; ++row) {
    const uint8_t* cov = g.coverage.data() + static_cast<size_t>(row) * g.width;
    const int32_t y = top + row;
    // out may point before the row start, but only columns from col0 on, which land at x >= 0, are
    // touched.
    uint32_t* out = canvas.row(y) + left;
    for (int32_t col = col0; col < col1; ++col) {
      // Zero coverage skips the brush lookup entirely.
      if (cov[col] == 0) continue;
      blend_pixel(out[col], colour_at(left + col, y), cov[col]);
    }
  }
}

template <typename ColourAt>
void draw_lines(const CanvasRows& canvas, textbase::Font& font, std::u32string_view text, TextDecoration decoration,
                const ColourAt& colour_at) {
  const textbase::FontMetrics& m = font.metrics();
  const auto underline_thickness = std::max<int32_t>(1, static_cast<int32_t>(std::lround(m.underline_thickness)));
  const auto strikeout_thickness = std::max<int32_t>(1, static_cast<int32_t>(std::lround(m.strikeout_thickness)));
  int line = 0;
  size_t start = 0;
  // The <= lets an empty text, or one ending in a break, run a pass for its last, empty line.
  while (start <= text.size()) {
    size_t end = text.find_first_of(U"\r\n", start);
    if (end == std::u32string_view::npos) end = text.size();
    const auto top = static_cast<double>(m.line_spacing) * line;
    // A line whose top is at or below the canvas bottom ends the drawing.
    if (top >= canvas.height) break;
    // Baseline rounded half up: top 0 with ascent 12.4 gives 12, with 12.5 gives 13.
    const auto baseline = static_cast<int32_t>(std::floor(top + m.ascent + 0.5));
    int32_t pen = 0;
    for (size_t i = start; i < end; ++i) {
      if (text[i] < 0x20) continue;  // control characters draw nothing
      if (pen >= canvas.width) break;  // the rest of the line is outside
      const textbase::Glyph& g = font.glyph(text[i]);
      draw_glyph(canvas, g, pen, baseline, colour_at);
      pen += g.advance;
    }
    // Bars span x 0 to the final pen position, so they cover the drawn advances and are clamped at
    // the canvas edge.
    if (decoration.underline)
      fill_bar(canvas, 0, pen, baseline + static_cast<int32_t>(std::lround(m.underline_position)),
               underline_thickness, colour_at);
    if (decoration.strikeout)
      fill_bar(canvas, 0, pen, baseline - static_cast<int32_t>(std::lround(m.strikeout_position)),
               strikeout_thickness, colour_at);
    if (end >= text.size()) break;
    // CR LF counts as one break; a lone CR or LF advances by one.
    start = end + ((text[end] == U'\r' && end + 1 < text.size() && text[end + 1] == U'\n') ? 2 : 1);
    ++line;
  }
}

}  // namespace

void blend_pixel(uint32_t& destination, uint32_t source, uint8_t coverage) {
  // Source alpha scaled by coverage, rounded: alpha 255 at coverage 128 gives 128; a result of 0
  // leaves the pixel unchanged.
  const uint32_t sa = ((source >> 24) * coverage + 127) / 255;
  if (sa == 0) return;
  const uint32_t da = destination >> 24;
  // An opaque source or a fully transparent destination is replaced outright by the source colour.
  if (sa == 255 || da == 0) {
    destination = (sa << 24) | (source & 0x00FFFFFF);
    return;
  }
  // Non-premultiplied source over: out_a = sa + da (1 - sa), colours weighted.
  const uint32_t dw = da * (255 - sa);  // destination weight, scaled by 255
  // Output alpha times 255; e.g. sa 128 over da 255: dw = 32385, oa255 = 65025, giving alpha 255.
  const uint32_t oa255 = sa * 255 + dw;
  uint32_t out = ((oa255 + 127) / 255) << 24;
  // Shifts 0, 8 and 16 take the three colour bytes; each becomes the alpha-weighted mean of source
  // and destination, rounded.
  for (int shift = 0; shift <= 16; shift += 8) {
    const uint32_t sc = (source >> shift) & 0xFF, dc = (destination >> shift) & 0xFF;
    out |= ((sc * sa * 255 + dc * dw + oa255 / 2) / oa255) << shift;
  }
  destination = out;
}

CanvasRows canvas_rows(codec::ArgbPixels& pixels, bool bottom_up) {
  // An empty buffer gives zero-sized rows, which draw_text then refuses.
  if (pixels.empty()) return {};
  const std::ptrdiff_t width = pixels.width;
  uint32_t* first = pixels.pixels.data();
  if (!bottom_up) return {first, width, pixels.width, pixels.height};
  // Bottom-up: top is the last row in memory, and each y steps one row back.
  return {first + (pixels.height - 1) * width, -width, pixels.width, pixels.height};
}

void draw_text(const CanvasRows& canvas, textbase::Font& font, std::u32string_view text, TextDecoration decoration,
               const Brush& brush) {
  // An invalid font or an empty canvas draws nothing.
  if (!font.valid() || canvas.width <= 0 || canvas.height <= 0) return;
  // A solid brush is one colour everywhere: no per-pixel brush lookup.
  if (const std::optional<uint32_t> colour = brush.solid_colour()) {
    const uint32_t c = *colour;
    draw_lines(canvas, font, text, decoration, [c](int32_t, int32_t) { return c; });
  } else {
    draw_lines(canvas, font, text, decoration, [&brush](int32_t x, int32_t y) { return brush.colour_at(x, y); });
  }
}

void draw_text(codec::ArgbPixels& canvas, textbase::Font& font, std::u32string_view text, TextDecoration decoration,
               const Brush& brush) {
  // Plain buffers are drawn top-down.
  draw_text(canvas_rows(canvas, false), font, text, decoration, brush);
}

}  // namespace vx::text
