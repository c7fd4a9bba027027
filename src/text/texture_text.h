// Texture text: a text drawn with a font and a brush into a 32-bit ARGB
// bitmap, turned into a texture and drawn as one quad of the texture's size.
// A new text or brush renders the bitmap again, into the same texture when
// its size is unchanged, else into a new one; an unchanged text only draws
// its quad (given directly: cheaper here than replaying a display list of
// it). Script objects live in the texture-text handle table; the error
// screen keeps three of its own.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "gl/names.h"
#include "codec/argb_pixels.h"
#include "text/brush.h"
#include "text/text_measure.h"

namespace vx::textbase {
class Font;
}

namespace vx::text {

// The texture of the last rendering and its size as GL reports it.
struct TextureRecord {
  gl::Texture texture;
  int32_t width = 0;
  int32_t height = 0;
};

struct ViewSize {
  int32_t width = 0;
  int32_t height = 0;
};

// Style bits as scripts pass them.
enum TextStyleBits : int32_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeout = 8 };

class TextureText {
 public:
  // `size` is the em size in pixels; an unknown size or a family no face
  // serves gives a font height of 0, so nothing is ever drawn.
  TextureText(std::string_view gbk_family, int32_t size, bool antialias, int32_t style);
  ~TextureText();
  TextureText(const TextureText&) = delete;
  TextureText& operator=(const TextureText&) = delete;

  // Draws `text` with its top-left corner at (x, y), tinted with `colour`
  // (the engine's colour value), rendering anew only when the text differs
  // from the last one or the brush changed. Needs the rendering context.
  void display(int32_t x, int32_t y, std::string_view gbk_text, uint32_t colour, ViewSize view);

  // Line count of a text; updates the widest-line measure.
  int count_lines(std::string_view gbk_text);

  // A new texture of the text that the caller owns (0 when the bitmap would
  // be empty). The display state is left alone.
  uint32_t render_to_new_texture(std::string_view gbk_text);

  void set_high_frequency(bool on) { high_frequency_ = on; }

  // Replaces the brush; with none the text draws invisible. Marks dirty.
  void set_brush(std::optional<Brush> brush);

  // Deletes the texture of the last rendering, lets go
  // of the font (opened again by the next rendering) and clears dirty.
  void release();

  // The text as drawn into the bitmap of `size`, bottom row first (the
  // row order of the texture).
  codec::ArgbPixels draw_bitmap(std::string_view gbk_text, BitmapSize size) const;

  // Bitmap size of a text before high-frequency clipping, as a display would
  // compute it (updates the widest-line measure).
  BitmapSize bitmap_size_for(std::string_view gbk_text);

  float font_height() const { return font_height_; }
  float half_height() const { return half_height_; }
  bool enlarged() const { return enlarge_; }
  // How many times display() has rendered a bitmap anew since construction.
  uint64_t renderings() const { return renderings_; }

 private:
  uint32_t make_texture(std::string_view gbk_text, BitmapSize size) const;
  // Renders the last text into a texture of `size` (cut to what the driver
  // takes): the record's own when the size is unchanged, else a new one.
  void replace_texture(BitmapSize size);
  // The font, opened again when a release let go of it.
  textbase::Font& font() const;

  struct FontRequest {
    std::string gbk_family;
    float size = 0;
    bool bold = false, italic = false, antialias = false;
  };
  FontRequest font_request_;
  mutable std::shared_ptr<textbase::Font> font_;
  std::optional<Brush> brush_;
  bool underline_ = false;
  bool strikeout_ = false;
  float font_height_ = 0;
  float half_height_ = 0;
  bool high_frequency_ = false;
  bool enlarge_ = false;
  int32_t widest_line_ = 0;
  std::string last_text_;
  bool dirty_ = false;
  TextureRecord record_;
  uint64_t renderings_ = 0;
};

}  // namespace vx::text
