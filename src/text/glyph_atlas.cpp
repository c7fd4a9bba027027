#include "text/glyph_atlas.h"

#include <algorithm>
#include <vector>

#include "gl/texture_upload.h"
#include "textbase/fonts.h"

namespace vx::text {

void GlyphAtlas::new_page(int32_t at_least) {
  // Pages start small and double up to kPageSize: a font that draws a few
  // glyphs (an input box, a label) holds a few kilobytes, not a full page.
  int32_t size = pages_.empty() ? kFirstPageSize : std::min(page_size_ * 2, kPageSize);
  while (size < at_least && size < kPageSize) size *= 2;
  // One zero page serves every new page: a fresh buffer per page, freed
  // while the driver's copy lives on, fragments the heap.
  static const std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize, 0);
  // Nearest texels, clamped, and the texture environment left alone (the
  // drawing sets it).
  pages_.push_back(gl::create_texture({clear.data(), gl::kAlpha, size, size, 1}, static_cast<int32_t>(gl::kAlpha),
                                      {gl::kNearest, false, true}));
  page_size_ = size;
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
}

const AtlasGlyph& GlyphAtlas::glyph(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  const textbase::Glyph& g = font_.glyph(c);
  AtlasGlyph& a = glyphs_[c];
  a.advance = g.advance;
  a.left = g.left;
  a.top = g.top;
  // Glyphs larger than the largest page are not drawn (fonts that large are refused).
  if (g.width <= 0 || g.height <= 0 || g.width > kPageSize - 1 || g.height > kPageSize - 1) return a;

  // Shelf packing with one pixel of space between glyphs.
  if (!pages_.empty() && shelf_x_ + g.width + 1 > page_size_) {
    shelf_y_ += shelf_height_ + 1;
    shelf_x_ = 0;
    shelf_height_ = 0;
  }
  if (pages_.empty() || shelf_x_ + g.width + 1 > page_size_ || shelf_y_ + g.height + 1 > page_size_)
    new_page(std::max(g.width, g.height) + 1);

  gl::upload_part(pages_.back().get(), shelf_x_, shelf_y_, {g.coverage.data(), gl::kAlpha, g.width, g.height, 1});
  const float scale = 1.0f / static_cast<float>(page_size_);
  a.texture = pages_.back().get();
  a.width = g.width;
  a.height = g.height;
  a.s0 = static_cast<float>(shelf_x_) * scale;
  a.t0 = static_cast<float>(shelf_y_) * scale;
  a.s1 = static_cast<float>(shelf_x_ + g.width) * scale;
  a.t1 = static_cast<float>(shelf_y_ + g.height) * scale;
  shelf_x_ += g.width + 1;
  shelf_height_ = std::max(shelf_height_, g.height);
  return a;
}

void GlyphAtlas::release() {
  pages_.clear();
  glyphs_.clear();
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
}

}  // namespace vx::text
