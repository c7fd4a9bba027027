// Bitmap-font text objects: our own font library for text drawn straight
// into the frame (scripts' C_创建文字 family, the input box). Glyphs come from
// the same fonts as texture text, are packed into a glyph atlas and drawn as
// textured quads.
//
// Options: option 1 bold, option 2 italic, option 3 antialias (without it
// glyphs are black and white). The colour is the engine's colour value
// (bytes red, green, blue, alpha from the lowest, as glColor4ubv reads it).
// (x, y) is the top-left corner of the line; the baseline lies one ascent
// below it. A text is one line: control characters (CR, LF, tab, ...) draw
// nothing and take no room. width() is the sum of the glyph advances, the
// distance from x to where the next character would start, and equals what
// render() draws; height() is the font's line spacing rounded up.
// An object whose font could not be made, or that was destroyed, draws
// nothing and measures 0.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>

#include "text/glyph_atlas.h"

namespace vx::textbase {
class Font;
}

namespace vx::text {

class BitmapFont {
 public:
  BitmapFont(std::string_view gbk_face, int32_t size, bool bold, bool italic, bool antialias);
  ~BitmapFont();
  BitmapFont(const BitmapFont&) = delete;
  BitmapFont& operator=(const BitmapFont&) = delete;

  bool valid() const { return font_ != nullptr; }

  // Draws with the rendering context current; leaves the colour set and no
  // texture bound.
  void render(int32_t x, int32_t y, std::string_view gbk_text, uint32_t colour);
  int32_t width(std::string_view gbk_text) const;
  // The same for text already decoded to code points; these allocate nothing
  // once the glyphs are cached, for callers that draw the same text each frame.
  void render(int32_t x, int32_t y, std::u32string_view text, uint32_t colour);
  int32_t width(std::u32string_view text) const;
  int32_t height() const;

  // Releases the atlas pages and the font.
  void destroy();

  // Releases the atlas pages only: glyphs are uploaded again when next drawn.
  // Needs the rendering context while pages exist.
  void release_glyph_pages();

 private:
  std::shared_ptr<textbase::Font> font_;
  std::unique_ptr<GlyphAtlas> atlas_;
};

}  // namespace vx::text
