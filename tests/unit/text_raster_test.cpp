// Fonts found by family name, glyph cache, and text drawn into ARGB pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "textbase/encoding.h"
#include "textbase/fonts.h"
#include "text/text_raster.h"

using vx::codec::ArgbPixels;
using vx::text::Brush;

namespace {

// Bounding box and count of pixels with nonzero alpha. x0 and y0 start at 1<<30 and x1 and y1
// start at -1, so the first inked pixel sets all four. On a blank canvas these starting values
// stay and inked stays 0, which is why the tests check inked before they use the box.
struct Extent {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;  // inclusive box of inked pixels
  int inked = 0;
};

// Scans every row and column, and counts a pixel as ink when its top (alpha) byte is nonzero,
// whatever its colour; for example 0x01000000 counts, while 0x00FFFFFF does not.
Extent ink(const ArgbPixels& p) {
  Extent e;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.at(x, y) >> 24) {
        e.x0 = std::min(e.x0, x), e.y0 = std::min(e.y0, y), e.x1 = std::max(e.x1, x), e.y1 = std::max(e.y1, y);
        ++e.inked;
      }
  return e;
}

// The UTF-8 literal is turned into GBK and then into UTF-32, so the text takes the same conversion
// path as GBK script text before draw_text gets it. The tests read any pixel left at zero alpha as
// untouched canvas.
ArgbPixels draw(const std::string& utf8, vx::textbase::Font& font, int w, int h, vx::text::TextDecoration d = {},
                const Brush& brush = Brush::solid(0xFFFFFFFF)) {
  ArgbPixels canvas(w, h);
  vx::text::draw_text(canvas, font, vx::textbase::gbk_to_utf32(vx::textbase::gbk(utf8)), d, brush);
  return canvas;
}

}  // namespace

// The last case shows that a name no rule knows still opens a valid font, served by the Zen Hei
// face.
TEST(Fonts, WindowsNamesFindInstalledFaces) {
  struct Case {
    const char* name;
    const char* family_part;  // part of the installed family that serves it
  } cases[] = {
      {"黑体", "Zen Hei"}, {"SimHei", "Zen Hei"}, {"微软雅黑", "Micro Hei"}, {"宋体", "UMing"},
      {"楷体", "UKai"},    {"arial", "Liberation Sans"}, {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"}, {"no such family", "Zen Hei"},
  };
  for (const Case& c : cases) {
    // After the size, the flags are bold, italic and antialiasing, as the style tests below vary
    // them.
    auto font = vx::textbase::open_font(vx::textbase::gbk(c.name), 20, false, false, true);
    ASSERT_TRUE(font->valid()) << c.name;
    EXPECT_NE(font->family().find(c.family_part), std::string::npos) << c.name << " -> " << font->family();
    EXPECT_GE(font->metrics().line_spacing, 20.0f) << c.name;
  }
}

TEST(Fonts, StandInsTakeTheWindowsLinesAndHalfWidthLatin) {
  // SimHei: 256 units per em, ascent 220, descent 36, no line gap.
  auto simhei = vx::textbase::open_font(vx::textbase::gbk("黑体"), 24, false, false, true);
  // (220 + 36) / 256 of 24 px is exactly 24, with no line gap added; the ascent is 24 * 220 / 256
  // = 20.625.
  EXPECT_EQ(simhei->metrics().line_spacing, 24.0f);
  EXPECT_FLOAT_EQ(simhei->metrics().ascent, 24.0f * 220 / 256);
  // Latin letters fill half an em, as in SimHei and SimSun.
  for (const char* family : {"黑体", "宋体"}) {
    auto font = vx::textbase::open_font(vx::textbase::gbk(family), 24, false, false, true);
    for (char32_t c : {U'i', U'M', U'A'}) EXPECT_EQ(font->glyph(c).advance, 12) << family;
    EXPECT_EQ(font->glyph(U'中').advance, 24) << family;
  }
  // Arial: 2048 units per em, ascent 1854, descent 434, line gap 67.
  auto arial = vx::textbase::open_font(vx::textbase::gbk("Arial"), 20, false, false, true);
  // The line spacing sums ascent, descent and gap: 1854 + 434 + 67 = 2355 units, so at 20 px it is
  // 20 * 2355 / 2048, about 23.0.
  EXPECT_FLOAT_EQ(arial->metrics().line_spacing, 20.0f * 2355 / 2048);
  EXPECT_FLOAT_EQ(arial->metrics().ascent, 20.0f * 1854 / 2048);
  // A family the table does not know keeps the metrics of its own face.
  auto unknown = vx::textbase::open_font(vx::textbase::gbk("no such family"), 20, false, false, true);
  EXPECT_GT(unknown->metrics().line_spacing, 20.0f);
}

TEST(Fonts, TheCacheIsBoundedAndHoldsNoDescriptors) {
  // Counts entries in /proc/self/fd, so this test needs Linux. The directory iterator holds one
  // descriptor of its own while it counts, and it does so in both counts alike.
  auto descriptors = [] {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
  };
  auto kept = vx::textbase::open_font(vx::textbase::gbk("黑体"), 31, false, false, true);
  std::weak_ptr<vx::textbase::Font> dropped = vx::textbase::open_font(vx::textbase::gbk("黑体"), 32, false, false, true);
  const int before = descriptors();
  // Opens three times kCachedFonts distinct sizes, so a bounded cache must push out every earlier
  // entry that no caller still holds. Asking for a glyph makes each font rasterise, which is when
  // a font that kept its file open would hold a descriptor.
  for (int size = 100; size < 100 + 3 * static_cast<int>(vx::textbase::kCachedFonts); ++size)
    vx::textbase::open_font(vx::textbase::gbk("黑体"), static_cast<float>(size), false, false, true)->glyph(U'中');
  EXPECT_LE(descriptors(), before) << "fonts keep no file open";
  EXPECT_TRUE(dropped.expired()) << "a font nobody holds leaves the cache";
  EXPECT_TRUE(kept->valid());
  // The most recent fonts are still shared.
  EXPECT_EQ(vx::textbase::open_font(vx::textbase::gbk("黑体"), 150, false, false, true).get(),
            vx::textbase::open_font(vx::textbase::gbk("黑体"), 150, false, false, true).get());
}

// Zero, negative and oversized sizes still give a non-null object. It reports invalid and has zero
// metrics and zero advances, so callers can use it without a null check.
TEST(Fonts, UnusableSizesGiveAnInvalidFont) {
  for (float size : {0.0f, -12.0f, 100000.0f}) {
    auto font = vx::textbase::open_font(vx::textbase::gbk("黑体"), size, false, false, true);
    EXPECT_FALSE(font->valid()) << size;
    EXPECT_EQ(font->metrics().line_spacing, 0.0f);
    EXPECT_EQ(font->glyph(U'A').advance, 0);
  }
}

TEST(Fonts, SameRequestSharesTheFontAndItsGlyphCache) {
  auto a = vx::textbase::open_font(vx::textbase::gbk("黑体"), 23, false, false, true);
  auto b = vx::textbase::open_font(vx::textbase::gbk("黑体"), 23, false, false, true);
  EXPECT_EQ(a.get(), b.get());
  // "中文ABC" holds five distinct characters, so five glyphs are rasterised. The two later texts use
  // only those same characters, so the count must not move.
  auto before = a->rasterised_glyphs();
  draw("中文ABC", *a, 200, 40);
  EXPECT_EQ(a->rasterised_glyphs(), before + 5);
  draw("ABC中文", *a, 200, 40);
  draw("中A", *a, 200, 40);
  EXPECT_EQ(a->rasterised_glyphs(), before + 5);
}

TEST(TextRaster, ChineseAndLatinDrawInsideTheLineFromTheTopLeft) {
  auto font = vx::textbase::open_font(vx::textbase::gbk("Arial"), 20, false, false, true);  // Chinese from the fallback face
  ArgbPixels p = draw("中文ABC", *font, 200, 60);
  Extent e = ink(p);
  ASSERT_GT(e.inked, 100);
  EXPECT_LE(e.x0, 3);
  // Every inked row must lie within the first line's spacing, truncated to whole pixels.
  EXPECT_LT(e.y1, static_cast<int>(font->metrics().line_spacing) + 1);
  // White brush: every inked pixel is white with some alpha.
  for (uint32_t px : p.pixels) {
    if (px >> 24) { EXPECT_EQ(px & 0xFFFFFF, 0xFFFFFFu); }
  }
}

TEST(TextRaster, LineBreaksAndAntialias) {
  auto aa = vx::textbase::open_font(vx::textbase::gbk("黑体"), 20, false, false, true);
  auto mono = vx::textbase::open_font(vx::textbase::gbk("黑体"), 20, false, false, false);
  const int line = static_cast<int>(aa->metrics().line_spacing);
  // CRLF, LF and a lone CR must each give exactly one break. The second line's ink must lie
  // between one and two line heights; if CRLF counted twice, ink would fall below 2 * line.
  for (const char* text : {"AB\r\nCD", "AB\nCD", "AB\rCD"}) {
    Extent e = ink(draw(text, *aa, 100, 3 * line));
    EXPECT_GT(e.y1, line) << "second line drawn for " << text;
    EXPECT_LT(e.y1, 2 * line);
  }
  bool partial = false;
  // Alpha strictly between 0 and 255 only comes from antialiased coverage; the mono font must give
  // only 0 or 255.
  for (uint32_t px : draw("AB", *aa, 100, line).pixels) partial |= (px >> 24) > 0 && (px >> 24) < 255;
  EXPECT_TRUE(partial) << "antialiased edges";
  for (uint32_t px : draw("AB", *mono, 100, line).pixels) EXPECT_TRUE((px >> 24) == 0 || (px >> 24) == 255);
}

TEST(TextRaster, StylesChangeTheInk) {
  auto regular = vx::textbase::open_font(vx::textbase::gbk("黑体"), 24, false, false, true);
  auto bold = vx::textbase::open_font(vx::textbase::gbk("黑体"), 24, true, false, true);
  auto italic = vx::textbase::open_font(vx::textbase::gbk("黑体"), 24, false, true, true);
  const int h = static_cast<int>(regular->metrics().line_spacing);
  Extent r = ink(draw("IIII", *regular, 200, h));
  // Integer arithmetic: with 400 regular pixels, bold needs more than 500.
  EXPECT_GT(ink(draw("IIII", *bold, 200, h)).inked, r.inked * 5 / 4);
  // Oblique "I": the top row leans right of the bottom row.
  ArgbPixels slanted = draw("I", *italic, 60, h);
  Extent s = ink(slanted);
  // Returns the first column of row y whose alpha exceeds 128, or -1 if there is none. The
  // threshold skips faint edge pixels, and the rows one inside the box keep away from the
  // outermost rows.
  auto row_left = [&](int y) { for (int x = 0; x < slanted.width; ++x) if (slanted.at(x, y) >> 24 > 128) return x; return -1; };
  EXPECT_GT(row_left(s.y0 + 1), row_left(s.y1 - 1));
  // Underline and strikeout add horizontal bars across the text.
  Extent u = ink(draw("IIII", *regular, 200, h, {true, false}));
  EXPECT_GT(u.y1, r.y1);
  EXPECT_GT(u.x1 - u.x0, r.x1 - r.x0);
  ArgbPixels struck = draw("IIII", *regular, 200, h, {false, true});
  EXPECT_GT(ink(struck).inked, r.inked);
}

TEST(TextRaster, HatchAndTextureBrushesColourByPosition) {
  // Bold and not antialiased, so each inked pixel has full coverage and must equal a brush colour
  // exactly, with nothing blended.
  auto font = vx::textbase::open_font(vx::textbase::gbk("黑体"), 40, true, false, false);
  const int h = static_cast<int>(font->metrics().line_spacing);
  auto hatch = Brush::hatch(1, 0xFFFF0000, 0xFF0000FF);  // vertical lines: red every 8th column
  ASSERT_TRUE(hatch);
  ArgbPixels p = draw("中", *font, 60, h, {}, *hatch);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // The colour depends only on the canvas column, not on where the glyph starts: column 0, 8,
      // 16 and so on is red, and every other column is blue.
      if (p.at(x, y) >> 24) { EXPECT_EQ(p.at(x, y), x % 8 == 0 ? 0xFFFF0000u : 0xFF0000FFu) << x << "," << y; }
    }
  // A style index out of the accepted range gives no brush rather than a default one.
  EXPECT_FALSE(Brush::hatch(53, 0, 0));
  EXPECT_FALSE(Brush::hatch(-1, 0, 0));

  ArgbPixels image(2, 1);
  image.pixels = {0xFF00FF00, 0x80FFFF00};
  auto texture = Brush::texture(image);
  ASSERT_TRUE(texture);
  ArgbPixels t = draw("中", *font, 60, h, {}, *texture);
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      // Column x takes texture pixel x % 2. The half-alpha pixel 0x80FFFF00 lands unchanged
      // because it is drawn at full coverage over a transparent canvas.
      if (t.at(x, y) >> 24) { EXPECT_EQ(t.at(x, y), image.pixels[x % 2]); }
    }
  EXPECT_FALSE(Brush::texture(ArgbPixels()));
}

TEST(TextRaster, BlendIsSourceOver) {
  uint32_t px = 0;
  // Blending over a fully transparent pixel at coverage 128 gives alpha 0x80, and the colour
  // channels stay as the source gives them rather than scaled by alpha.
  vx::text::blend_pixel(px, 0xFF102030, 128);
  EXPECT_EQ(px, 0x80102030u);
  vx::text::blend_pixel(px, 0xFF102030, 255);
  EXPECT_EQ(px, 0xFF102030u);
  uint32_t mixed = 0xFF0000FF;
  // Red over opaque blue at half coverage: alpha stays 0xFF, and red and blue each come out near
  // half, within 1 to allow for rounding.
  vx::text::blend_pixel(mixed, 0xFFFF0000, 128);
  EXPECT_EQ(mixed >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 128, 1);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 127, 1);
}
