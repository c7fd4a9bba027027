/*
 * Opens a face through textbase and keeps it together with a glyph atlas built on it. The text
 * overloads decode GBK to UTF-32 and hand it to the code-point overloads. render first fills the
 * atlas with every printable glyph, then queues one textured quad per glyph along a pen, starting
 * from the baseline. width sums the font's glyph advances without the atlas, so measuring draws
 * nothing. destroy drops both the atlas and the font, after which every call does nothing or
 * returns 0.
 */
#include "text/bitmap_font.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "gl/draw.h"
#include "textbase/encoding.h"
#include "textbase/fonts.h"

namespace vx::text {

// When the face is not valid, font_ and atlas_ stay null, and every method then returns early.
BitmapFont::BitmapFont(std::string_view gbk_face, int32_t size, bool bold, bool italic, bool antialias) {
  auto font = textbase::open_font(gbk_face, static_cast<float>(size), bold, italic, antialias);
  if (!font->valid()) return;
  font_ = std::move(font);
  atlas_ = std::make_unique<GlyphAtlas>(*font_);
}

BitmapFont::~BitmapFont() = default;

void BitmapFont::render(int32_t x, int32_t y, std::string_view gbk_text, uint32_t colour) {
  if (!font_ || gbk_text.empty()) return;
  render(x, y, std::u32string_view(textbase::gbk_to_utf32(gbk_text)), colour);
}

void BitmapFont::render(int32_t x, int32_t y, std::u32string_view text, uint32_t colour) {
  if (!font_ || text.empty()) return;
  // Kept in 64 bits so that a y near the int32 limit plus the ascent cannot overflow.
  const int64_t baseline = int64_t{y} + std::lround(font_->metrics().ascent);
  // Upload missing glyphs before drawing: uploads cannot happen inside
  // glBegin/glEnd.
  for (char32_t c : text)
    if (c >= 0x20) atlas_->glyph(c);

  gl::set_colour(colour);
  gl::QuadBatch quads;
  // The pen is 64-bit so that a long line starting near INT32_MAX still sums its advances
  // correctly.
  int64_t pen = x;
  for (char32_t c : text) {
    if (c < 0x20) continue;
    const AtlasGlyph& g = atlas_->glyph(c);
    // A glyph without a texture draws nothing but still moves the pen.
    if (g.texture) {
      const auto x0 = static_cast<float>(pen + g.left), y0 = static_cast<float>(baseline - g.top);
      const auto x1 = x0 + static_cast<float>(g.width), y1 = y0 + static_cast<float>(g.height);
      quads.quad(g.texture, x0, y0, x1, y1, g.s0, g.t0, g.s1, g.t1);
    }
    pen += g.advance;
  }
  quads.finish();
}

int32_t BitmapFont::width(std::string_view gbk_text) const {
  if (!font_) return 0;
  return width(std::u32string_view(textbase::gbk_to_utf32(gbk_text)));
}

int32_t BitmapFont::width(std::u32string_view text) const {
  if (!font_) return 0;
  int64_t total = 0;
  for (char32_t c : text)
    if (c >= 0x20) total += font_->glyph(c).advance;
  // Saturates at INT32_MAX rather than wrapping.
  return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

int32_t BitmapFont::height() const {
  return font_ ? static_cast<int32_t>(std::ceil(font_->metrics().line_spacing)) : 0;
}

void BitmapFont::release_glyph_pages() {
  if (atlas_) atlas_->release();
}

// The atlas pages are released before the atlas and font objects are dropped.
void BitmapFont::destroy() {
  if (atlas_) atlas_->release();
  atlas_.reset();
  font_.reset();
}

}  // namespace vx::text
