// Glyphs of one font packed into alpha textures (pages of 64 x 64 at first,
// doubling up to 512 x 512), so a line of text draws as textured quads
// without uploading anything once its glyphs have been seen.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "gl/names.h"

namespace vx::textbase {
class Font;
struct Glyph;
}  // namespace vx::textbase

namespace vx::text {

struct AtlasGlyph {
  uint32_t texture = 0;          // page, 0 for glyphs without pixels
  float s0 = 0, t0 = 0, s1 = 0, t1 = 0;  // texture coordinates of the glyph's box
  int32_t width = 0, height = 0;
  int32_t left = 0, top = 0;     // as Glyph
  int32_t advance = 0;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(textbase::Font& font) : font_(font) {}
  ~GlyphAtlas() = default;
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph of a character, uploaded on first use. Needs the context.
  const AtlasGlyph& glyph(char32_t c);

  // Deletes the pages; glyphs are uploaded again when next used.
  void release();

  static constexpr int32_t kFirstPageSize = 64;
  static constexpr int32_t kPageSize = 512;

 private:
  // A page at least `at_least` pixels wide and high, the next size up.
  void new_page(int32_t at_least);

  textbase::Font& font_;
  std::unordered_map<char32_t, AtlasGlyph> glyphs_;
  std::vector<gl::Texture> pages_;
  int32_t page_size_ = 0;                                 // of the last page
  int32_t shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;  // packing cursor on the last page
};

}  // namespace vx::text
