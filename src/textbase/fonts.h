// Fonts: faces found by fontconfig under the Windows family names games use,
// glyphs rasterised by FreeType and kept in a per-font glyph cache, so text
// that is drawn again (or changes only partly) is not rasterised again.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vx::textbase {

// One glyph at a font's size and style: 8-bit coverage, rows top-down.
struct Glyph {
  int width = 0;
  int height = 0;
  int left = 0;     // from the pen position to the bitmap's left column
  int top = 0;      // from the baseline up to the bitmap's top row
  int advance = 0;  // pen advance, whole pixels
  std::vector<uint8_t> coverage;
};

// Metrics of a font in pixels at its em size.
struct FontMetrics {
  float line_spacing = 0;  // distance between baselines (the font height)
  float ascent = 0;        // from the top of a line down to its baseline
  float underline_position = 0;  // below the baseline
  float underline_thickness = 0;
  float strikeout_position = 0;  // above the baseline
  float strikeout_thickness = 0;
};

class Font {
 public:
  struct Faces;  // the FreeType faces behind the font (fonts.cpp)

  Font(std::unique_ptr<Faces> faces, FontMetrics metrics, std::string family);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // False when no face could be found or the size is unusable; such a font
  // has zero metrics and draws nothing.
  bool valid() const { return faces_ != nullptr; }
  const FontMetrics& metrics() const { return metrics_; }
  // The installed family that serves the font (UTF-8), empty when invalid.
  const std::string& family() const { return family_; }

  // The glyph of a character, rasterised on first use and cached. Characters
  // the face lacks come from the Chinese fallback face.
  const Glyph& glyph(char32_t c);

  // How many glyphs this font has rasterised so far (cache misses).
  uint64_t rasterised_glyphs() const { return rasterised_; }

 private:
  std::unique_ptr<Faces> faces_;
  FontMetrics metrics_;
  std::string family_;
  std::unordered_map<char32_t, Glyph> cache_;
  uint64_t rasterised_ = 0;
};

// The font of a Windows family name (GBK) at an em size in pixels. Bold and
// italic use the family's own faces where installed and are synthesised
// otherwise; without antialias glyphs are rasterised in black and white.
// Fonts are shared: asking again for one of the kCachedFonts fonts asked for
// most recently gives the same object, glyph cache included. Never null;
// check valid().
std::shared_ptr<Font> open_font(std::string_view gbk_family, float em_pixels, bool bold, bool italic,
                                bool antialias);

// Empties the font cache and lets FreeType and the font files go once no
// font made from them is held any more. The next open_font starts anew.
void release_font_cache();

// Frees fontconfig's configuration; called once at exit.
void release_font_lookup();

// How many fonts the cache keeps beyond those that objects hold.
constexpr size_t kCachedFonts = 32;

// Largest em size a font can have; larger sizes give an invalid font.
constexpr float kMaxFontPixels = 2048.0f;

}  // namespace vx::textbase
