#include "text/glyph_atlas.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

#include "platform/fonts.h"

namespace vx::text {

void GlyphAtlas::new_page(int32_t at_least) {
  // Pages start small and double up to kPageSize: a font that draws a few
  // glyphs (an input box, a label) holds a few kilobytes, not a full page.
  int32_t size = pages_.empty() ? kFirstPageSize : std::min(page_size_ * 2, kPageSize);
  while (size < at_least && size < kPageSize) size *= 2;
  GLuint page = 0;
  glGenTextures(1, &page);
  glBindTexture(GL_TEXTURE_2D, page);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  // One zero page serves every new page: a fresh buffer per page, freed
  // while the driver's copy lives on, fragments the heap.
  static const std::vector<uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, size, size, 0, GL_ALPHA, GL_UNSIGNED_BYTE, clear.data());
  pages_.push_back(page);
  page_size_ = size;
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
}

const AtlasGlyph& GlyphAtlas::glyph(char32_t c) {
  auto it = glyphs_.find(c);
  if (it != glyphs_.end()) return it->second;
  const Glyph& g = font_.glyph(c);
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

  glBindTexture(GL_TEXTURE_2D, pages_.back());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, shelf_x_, shelf_y_, g.width, g.height, GL_ALPHA, GL_UNSIGNED_BYTE,
                  g.coverage.data());
  const float scale = 1.0f / static_cast<float>(page_size_);
  a.texture = pages_.back();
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
  if (!pages_.empty()) glDeleteTextures(static_cast<GLsizei>(pages_.size()), pages_.data());
  pages_.clear();
  glyphs_.clear();
  shelf_x_ = shelf_y_ = shelf_height_ = 0;
}

}  // namespace vx::text
