// The bitmap object's pixel rules and encodings.
#include <gtest/gtest.h>

#include "image/bitmap.h"
#include "image_test_util.h"

using namespace vx;
using namespace vx::image;
using namespace image_test;

namespace {

// A bitmap with alpha holding `pixels` (width x height, top row first).
Bitmap make(int width, int height, const std::vector<uint32_t>& pixels, bool effect = false) {
  Bitmap b;
  b.create(width, height, true, effect);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) b.set_pixel(x, y, pixels[y * width + x]);
  return b;
}

std::vector<uint32_t> pixels_of(const Bitmap& b) {
  std::vector<uint32_t> out;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) out.push_back(b.pixel(x, y));
  return out;
}

}  // namespace

TEST(ImageBitmap, GreyUsesBlueHeavyWeights) {
  struct Case {
    uint32_t in, out;
  };
  const Case cases[] = {
      {0xFF0000FF, 0xFF4C4C4C},  // pure blue: 0.3 x 255 = 76
      {0xFFFF0000, 0xFF1C1C1C},  // pure red: 0.11 x 255 = 28
      {0xFF00FF00, 0xFF969696},  // pure green: 0.59 x 255 = 150
      {0xFFFFFFFF, 0xFFFFFFFF},  // white stays white
      {0x80102030, 0x80232323},  // (0.3 x 48 + 0.59 x 32 + 0.11 x 16 = 35.04), alpha kept
  };
  for (const Case& c : cases) {
    Bitmap b = make(1, 1, {c.in});
    b.grey();
    EXPECT_EQ(b.pixel(0, 0), c.out) << std::hex << c.in;
  }
}

TEST(ImageBitmap, InvertTwiceRestores) {
  Bitmap b = make(4, 3, kAlpha);
  b.invert();
  EXPECT_EQ(b.pixel(0, 0), 0x8000FFFFu);  // colour inverted, alpha kept
  EXPECT_EQ(b.pixel(3, 2), 0x00FFFFFFu);
  b.invert();
  EXPECT_EQ(pixels_of(b), kAlpha);
}

TEST(ImageBitmap, FlipBothWaysIsHalfTurn) {
  Bitmap b = make(4, 3, kOpaque);
  b.flip(true, true);
  std::vector<uint32_t> turned(kOpaque.rbegin(), kOpaque.rend());
  EXPECT_EQ(pixels_of(b), turned);

  Bitmap h = make(2, 2, {1, 2, 3, 4});
  h.flip(true, false);
  EXPECT_EQ(pixels_of(h), (std::vector<uint32_t>{2, 1, 4, 3}));
  Bitmap v = make(2, 2, {1, 2, 3, 4});
  v.flip(false, true);
  EXPECT_EQ(pixels_of(v), (std::vector<uint32_t>{3, 4, 1, 2}));
}

TEST(ImageBitmap, BoxBlurReadsTheOriginalEveryPass) {
  // 3 x 1: samples inside are the pixel and its left/right neighbours.
  const std::vector<uint32_t> row = {0xFF000000, 0xFF0000FF, 0xFF000000};
  struct Case {
    int passes;
    bool diagonals;
    int bias;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {0, false, 0, row},                                         // no pass: unchanged
      {1, false, 0, {0xFF00007F, 0xFF000055, 0xFF00007F}},        // 255/2, 255/3
      {3, false, 0, {0xFF00007F, 0xFF000055, 0xFF00007F}},        // same as one pass
      {1, true, 0, {0xFF00007F, 0xFF000055, 0xFF00007F}},         // no diagonal neighbours in one row
      {1, false, 100, {0x9B00001B, 0x9B000000, 0x9B00001B}},      // bias darkens alpha too; below 0 is 0
      {1, false, -10, {0x090A0A89, 0x090A0A5F, 0x090A0A89}},      // over 255 keeps the low 8 bits
  };
  for (const Case& c : cases) {
    Bitmap b = make(3, 1, row);
    b.box_blur(c.passes, c.diagonals, c.bias);
    EXPECT_EQ(pixels_of(b), c.expected) << c.passes << " passes, bias " << c.bias;
  }
  // 3 x 3 with diagonals: the centre averages all nine.
  std::vector<uint32_t> grid(9, 0xFF000000);
  grid[0] = 0xFF000090;
  Bitmap d = make(3, 3, grid);
  d.box_blur(2, true, 0);
  EXPECT_EQ(d.pixel(1, 1), 0xFF000010u);  // 0x90 / 9
  EXPECT_EQ(d.pixel(0, 0), 0xFF000024u);  // corner: 4 samples, 0x90 / 4
}

TEST(ImageBitmap, ScaleIsBilinear) {
  const std::vector<uint32_t> two = {0xFF000000, 0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
  Bitmap same = make(2, 2, two);
  same.scale(2, 2);
  EXPECT_EQ(pixels_of(same), two);

  Bitmap one = make(2, 2, two);
  one.scale(1, 1);  // the centre: the average of all four
  EXPECT_EQ(one.pixel(0, 0), 0xFF404040u);

  Bitmap big = make(2, 2, two);
  big.scale(4, 4);
  EXPECT_EQ(big.width(), 4);
  EXPECT_EQ(big.pixel(0, 0), two[0]);  // corners keep the corner colours
  EXPECT_EQ(big.pixel(3, 0), two[1]);
  EXPECT_EQ(big.pixel(0, 3), two[2]);
  EXPECT_EQ(big.pixel(3, 3), two[3]);
  EXPECT_EQ(big.pixel(1, 0), 0xFF000040u);  // a quarter of the way to blue
  EXPECT_EQ(big.own_format(), codec::ImageFormat::none);

  Bitmap gone = make(2, 2, two);
  gone.scale(0, 5);
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(gone.width(), 0);
}

TEST(ImageBitmap, PixelsOutsideAndWithoutAlpha) {
  Bitmap b = make(2, 2, {1, 2, 3, 4});
  EXPECT_EQ(b.pixel(-1, 0), 0u);
  EXPECT_EQ(b.pixel(2, 0), 0u);
  EXPECT_EQ(b.pixel(0, 2), 0u);
  b.set_pixel(5, 5, 9);
  EXPECT_EQ(pixels_of(b), (std::vector<uint32_t>{1, 2, 3, 4}));

  // A 24-bit image has no alpha: every pixel reads opaque.
  Bitmap jpeg;
  ASSERT_TRUE(jpeg.load(fixture("bmp24.bmp"), false));
  EXPECT_FALSE(jpeg.has_alpha());
  jpeg.set_pixel(0, 0, 0x00123456);
  EXPECT_EQ(jpeg.pixel(0, 0), 0xFF123456u);

  Bitmap empty;
  EXPECT_EQ(empty.pixel(0, 0), 0u);
  empty.invert();
  empty.box_blur(1, true, 0);
  EXPECT_TRUE(empty.empty());
}

TEST(ImageBitmap, ReplaceColourMatchesWholeWords) {
  Bitmap b = make(4, 3, kAlpha);
  b.replace_colour(0xFF00FF00, 0x11223344);
  b.replace_colour(0x00FF0000, 0x55555555);  // no pixel has this exact value
  std::vector<uint32_t> expected = kAlpha;
  expected[1] = 0x11223344;
  EXPECT_EQ(pixels_of(b), expected);
}

TEST(ImageBitmap, BlurEffectNeedsTheFlag) {
  std::vector<uint32_t> dot(25, 0xFF000000);
  dot[12] = 0xFFFFFFFF;
  Bitmap plain = make(5, 5, dot, false);
  plain.blur_effect(2.0f, false);
  EXPECT_EQ(pixels_of(plain), dot);

  Bitmap blurred = make(5, 5, dot, true);
  blurred.blur_effect(2.0f, false);
  const uint32_t centre = blurred.pixel(2, 2) & 0xFF;
  EXPECT_LT(centre, 255u);
  EXPECT_GT(blurred.pixel(1, 2) & 0xFF, 0u);
  EXPECT_EQ(blurred.pixel(1, 2), blurred.pixel(3, 2));  // symmetric
  EXPECT_EQ(blurred.pixel(2, 1), blurred.pixel(2, 3));
  EXPECT_EQ(blurred.pixel(0, 0) >> 24, 0xFFu);  // hard edges stay opaque

  Bitmap soft = make(5, 5, std::vector<uint32_t>(25, 0xFF808080), true);
  soft.blur_effect(2.0f, true);
  EXPECT_LT(soft.pixel(0, 0) >> 24, 0xFFu);  // the transparent outside bleeds in
  EXPECT_EQ(soft.pixel(0, 0) & 0xFFFFFF, 0x808080u);

  Bitmap none = make(5, 5, dot, true);
  none.blur_effect(0.0f, false);
  EXPECT_EQ(pixels_of(none), dot);
}

TEST(ImageBitmap, EncodesInItsOwnFormat) {
  struct Case {
    const char* file;
    std::string_view signature;
  };
  const Case cases[] = {
      {"png_rgba.png", "\x89PNG"}, {"jpeg.jpg", "\xFF\xD8\xFF"}, {"bmp24.bmp", "BM"}, {"gif_transparent.gif", "GIF8"},
  };
  for (const Case& c : cases) {
    Bitmap b;
    ASSERT_TRUE(b.load(fixture(c.file), false)) << c.file;
    std::string bytes = b.encode_own();
    EXPECT_EQ(bytes.substr(0, c.signature.size()), c.signature) << c.file;
    Bitmap again;
    ASSERT_TRUE(again.load(bytes, false)) << c.file;
    EXPECT_EQ(again.width(), 4);
    if (c.signature != "\xFF\xD8\xFF") {
      EXPECT_EQ(pixels_of(again), pixels_of(b)) << c.file;
    }
  }
  // No own format: created, scaled, icons.
  Bitmap created;
  created.create(3, 3, true, false);
  EXPECT_EQ(created.encode_own(), "");
  Bitmap scaled;
  scaled.load(fixture("png_rgba.png"), false);
  scaled.scale(2, 2);
  EXPECT_EQ(scaled.encode_own(), "");
  Bitmap icon;
  icon.load(fixture("ico32.ico"), false);
  EXPECT_EQ(icon.encode_own(), "");
  // The BMP encoding keeps alpha at 32 bits and is 24-bit without alpha.
  Bitmap alpha;
  alpha.load(fixture("png_rgba.png"), false);
  std::string bmp = alpha.encode(codec::ImageFormat::bmp);
  EXPECT_EQ(bmp[28], 32);
  Bitmap opaque;
  opaque.load(fixture("jpeg.jpg"), false);
  EXPECT_EQ(opaque.encode(codec::ImageFormat::bmp)[28], 24);
}

TEST(ImageBitmap, FailedLoadIsEmpty) {
  Bitmap b;
  EXPECT_FALSE(b.load("not an image", true));
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.width(), 0);
  EXPECT_EQ(b.height(), 0);
  EXPECT_EQ(b.encode_own(), "");
  ASSERT_TRUE(b.load(fixture("png_rgba.png"), true));
  b.free();
  EXPECT_TRUE(b.empty());
  EXPECT_EQ(b.width(), 0);
}
