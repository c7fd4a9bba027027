// What the texture loader uploads for each kind of file, without OpenGL.
#include <gtest/gtest.h>

#include "engine/texture_image.h"
#include "image/bitmap.h"
#include "image/bitmap_texture.h"
#include "image_test_util.h"

using namespace vx;
using namespace vx::engine;
using namespace vx::image;
using namespace image_test;

namespace {

PixelBytes as_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The texture its own BMP encoding gives: the reference for the decode path.
TextureImage via_bmp(const std::string& file, int bits) {
  auto image = codec::decode_argb(fixture(file));
  return texture_image(codec::encode_bmp(image->view(), bits), 0).value();
}

// The texels GL makes of an upload, row 0 first, as R, G, B, A words; an
// internal format of 3 has no alpha (reads 255).
std::vector<uint32_t> texels(const TextureImage& t) {
  const int bytes = t.format == kGlBgr ? 3 : 4;
  const size_t unpadded = static_cast<size_t>(t.width) * bytes;
  const size_t stride = (unpadded + t.alignment - 1) / t.alignment * t.alignment;
  std::vector<uint32_t> out;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      const uint8_t* p = &t.pixels.at(y * stride + x * bytes);
      const bool rgba = t.format == kGlRgba;
      const uint32_t r = rgba ? p[0] : p[2], g = p[1], b = rgba ? p[2] : p[0];
      const uint32_t a = t.internal_format == 3 ? 255 : p[3];
      out.push_back(r | g << 8 | b << 16 | a << 24);
    }
  return out;
}

void expect_same(const TextureImage& a, const TextureImage& b, const std::string& what) {
  EXPECT_EQ(a.internal_format, b.internal_format) << what;
  EXPECT_EQ(a.width, b.width) << what;
  EXPECT_EQ(a.height, b.height) << what;
  EXPECT_EQ(texels(a), texels(b)) << what;
}

}  // namespace

TEST(TextureImage, BmpUploadsItsOwnBytesInFileOrder) {
  const std::string file = fixture("bmp24.bmp");
  auto t = texture_image(file, 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->format, kGlBgr);
  EXPECT_EQ(t->width, 4);
  EXPECT_EQ(t->height, 3);
  EXPECT_EQ(t->alignment, 4);
  EXPECT_EQ(t->pixels, as_bytes(file.substr(54)));  // row 0 = the file's first (bottom) row

  // Top-down: rows still in file order, height made positive.
  const std::string rows = bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0});
  auto top_down = texture_image(make_bmp(2, -2, 24, {}, rows), 0);
  ASSERT_TRUE(top_down);
  EXPECT_EQ(top_down->height, 2);
  EXPECT_EQ(top_down->pixels, as_bytes(rows));

  // 32 bits upload as BGRA with their alpha.
  auto alpha = texture_image(make_bmp(2, 1, 32, {}, bytes({1, 2, 3, 4, 5, 6, 7, 8})), 0);
  ASSERT_TRUE(alpha);
  EXPECT_EQ(alpha->format, kGlBgra);
  EXPECT_EQ(alpha->pixels, as_bytes(bytes({1, 2, 3, 4, 5, 6, 7, 8})));

  // A short file: the missing rows upload as zero bytes.
  auto cut = texture_image(make_bmp(2, 2, 24, {}, bytes({1, 2, 3, 4, 5, 6, 0, 0, 7})), 0);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->pixels, as_bytes(bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0})));
}

TEST(TextureImage, ColourKeyWorksOnWholeWords) {
  // 32-bit data: a word is one pixel; opaque magenta 0xFFFF00FF becomes 0.
  const std::string rows = bytes({0xFF, 0, 0xFF, 0xFF, 1, 2, 3, 0xFF, 0xFF, 0, 0xFF, 0xFF});
  auto keyed = texture_image(make_bmp(3, 1, 32, {}, rows), 0xFFFF00FF);
  ASSERT_TRUE(keyed);
  EXPECT_EQ(keyed->pixels, as_bytes(bytes({0, 0, 0, 0, 1, 2, 3, 0xFF, 0, 0, 0, 0})));

  // 24-bit data: the words do not line up with pixels. Here the key matches
  // the first word (pixel 0 and the blue of pixel 1); the rest is kept.
  const std::string rgb = bytes({0xFF, 0, 0xFF, 0xFF, 0, 0xFF, 0, 0, 0, 0, 0, 0});
  auto odd = texture_image(make_bmp(2, 2, 24, {}, rgb + rgb.substr(0, 4)), 0xFFFF00FF);
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->pixels[0], 0);
  EXPECT_EQ(odd->pixels[3], 0);
  EXPECT_EQ(odd->pixels[5], 0xFF);

  // Bytes after the last whole word become 0.
  std::vector<uint8_t> data = {1, 2, 3, 4, 9, 9};
  apply_colour_key(data.data(), data.size(), 0x12345678);
  EXPECT_EQ(data, (std::vector<uint8_t>{1, 2, 3, 4, 0, 0}));
  std::vector<uint8_t> tiny = {7, 7, 7};
  apply_colour_key(tiny.data(), tiny.size(), 5);
  EXPECT_EQ(tiny, (std::vector<uint8_t>{0, 0, 0}));
}

TEST(TextureImage, PaletteBmpsBecome24Bit) {
  // 2 x 2, 8 bits: the texture is the 24-bit bottom-up conversion.
  const std::string rows = bytes({0, 1, 0, 0, 1, 0, 0, 0});
  auto t = texture_image(make_bmp(2, 2, 8, {0xFF102030, 0xFFA0B0C0}, rows), 0);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->internal_format, 3);
  EXPECT_EQ(texels(*t), (std::vector<uint32_t>{0xFF302010, 0xFFC0B0A0, 0xFFC0B0A0, 0xFF302010}));
  auto keyed = texture_image(make_bmp(2, 2, 8, {0xFF102030, 0xFFA0B0C0}, rows), 1);
  ASSERT_TRUE(keyed);  // the 24-bit rows themselves when keyed
  EXPECT_EQ(keyed->format, kGlBgr);
  EXPECT_EQ(keyed->pixels, as_bytes(bytes({0x30, 0x20, 0x10, 0xC0, 0xB0, 0xA0, 0, 0,
                                            0xC0, 0xB0, 0xA0, 0x30, 0x20, 0x10, 0, 0})));
  // The fixtures with 4 bits and RLE8 give what their 24-bit encoding gives.
  for (const char* file : {"bmp4.bmp", "bmp8_rle.bmp", "bmp16_565.bmp"})
    expect_same(texture_image(fixture(file), 0).value(), via_bmp(file, 24), file);
}

TEST(TextureImage, DecodedFilesMatchTheirBmpRoundTrip) {
  struct Case {
    const char* file;
    int internal_format;
  };
  const Case cases[] = {
      {"png_rgba.png", 4}, {"png_rgb.png", 3}, {"jpeg.jpg", 3},
      {"gif_transparent.gif", 4}, {"ico32.ico", 4}, {"tga24_rle.tga", 3},
  };
  for (const Case& c : cases) {
    auto t = texture_image(fixture(c.file), 0);
    ASSERT_TRUE(t) << c.file;
    EXPECT_EQ(t->internal_format, c.internal_format) << c.file;
    EXPECT_EQ(t->format, kGlRgba) << c.file;  // the byte order drivers store without converting
    expect_same(*t, via_bmp(c.file, c.internal_format == 4 ? 32 : 24), c.file);
  }
}

TEST(TextureImage, KeyedDecodedFilesUseTheBmpBytes) {
  // With a key the decoded pixels are the BMP rows, and the key works on
  // their words: the opaque pure green pixel of the PNG goes.
  auto keyed = texture_image(fixture("png_rgba.png"), 0xFF00FF00);
  ASSERT_TRUE(keyed);
  EXPECT_EQ(keyed->format, kGlBgra);
  const size_t green = (2 * 4 + 1) * 4;  // top row (texture row 2), x = 1
  EXPECT_EQ(std::vector<uint8_t>(keyed->pixels.begin() + green, keyed->pixels.begin() + green + 4),
            std::vector<uint8_t>(4, 0));
  std::vector<uint32_t> expected = texels(via_bmp("png_rgba.png", 32));
  expected[9] = 0;
  EXPECT_EQ(texels(*keyed), expected);
  // 24-bit layout for a keyed JPEG: B, G, R rows padded to 4 bytes.
  auto jpeg = texture_image(fixture("jpeg.jpg"), 0x12345678);
  ASSERT_TRUE(jpeg);
  EXPECT_EQ(jpeg->format, kGlBgr);
  EXPECT_EQ(jpeg->pixels.size(), 12u * 3);
}

TEST(TextureImage, TgaPathUploadsFileBytes) {
  const std::string file = fixture("tga32.tga");
  auto t = texture_image(file, 0xFFFFFFFF);  // no key on the TGA path
  ASSERT_TRUE(t);
  EXPECT_EQ(t->format, kGlBgra);
  EXPECT_EQ(t->alignment, 1);
  EXPECT_EQ(t->pixels, as_bytes(file.substr(18, 48)));  // file order, descriptor ignored
  // Shorter than the header promises.
  EXPECT_FALSE(texture_image(file.substr(0, file.size() - 1), 0));
  // A 16-bit TGA goes through the decoder instead.
  std::string sixteen = bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 16, 0, 0x1F, 0x00});
  auto decoded = texture_image(sixteen, 0);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->internal_format, 3);
  EXPECT_EQ(texels(*decoded), std::vector<uint32_t>{0xFFFF0000});  // pure blue
}

TEST(TextureImage, BitmapsLoadAsTheirBmpEncoding) {
  for (const char* file : {"png_rgba.png", "jpeg.jpg", "gif_transparent.gif"}) {
    Bitmap b;
    ASSERT_TRUE(b.load(fixture(file), false));
    auto direct = texture_image(b);
    ASSERT_TRUE(direct) << file;
    expect_same(*direct, texture_image(b.encode(codec::ImageFormat::bmp), 0).value(), file);
  }
  EXPECT_FALSE(texture_image(Bitmap()));
}

TEST(TextureImage, BlankIsOpaqueWhite) {
  auto t = blank_texture_image(3, 2);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->format, kGlBgr);
  EXPECT_EQ(t->width, 3);
  EXPECT_EQ(t->height, 2);
  EXPECT_EQ(t->pixels, PixelBytes(24, 0xFF));
  EXPECT_FALSE(blank_texture_image(0, 4));
  EXPECT_FALSE(blank_texture_image(-3, 4));
  EXPECT_FALSE(blank_texture_image(100000, 100000));
  // The same texture as a 24-bit BMP of white bytes loads as, with rows
  // padded to 4 bytes at odd widths.
  for (const auto& [w, h] : {std::pair{3, 2}, std::pair{1, 1}, std::pair{5, 3}, std::pair{64, 7}}) {
    const std::string white = codec::bmp_header(w, h, 24) + std::string(static_cast<size_t>(w) * h * 4, '\xFF');
    expect_same(blank_texture_image(w, h).value(), texture_image(white, 0).value(), "blank");
  }
}

TEST(TextureImage, BadInputGivesNoTexture) {
  const std::string cases[] = {
      "", "B", "BM", "BM" + std::string(20, '\0'),                 // too short to hold the fields
      make_bmp(0, 3, 24, {}, ""), make_bmp(100000, 100000, 24, {}, ""),  // zero and huge sizes
      make_bmp(2, 2, 8, {}, ""),                                   // palette BMP without pixels
      "not an image at all",
  };
  for (const std::string& c : cases) EXPECT_FALSE(texture_image(c, 0)) << c.size() << " bytes";
}
