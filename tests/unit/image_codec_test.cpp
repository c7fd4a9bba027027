// The codec layer: fixtures written by another encoder, hand-built layouts,
// round trips through our encoders, and damaged input.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <set>

#include "image_test_util.h"
#include "codec/image_codec.h"
#include "codec/image_formats.h"

using namespace vx;
using namespace image_test;

namespace {

struct FixtureCase {
  const char* file;
  codec::ImageFormat format;
  int bits;
  bool alpha;
  const std::vector<uint32_t>* expected;  // nullptr: grey levels, checked as R = G = B
  int tolerance;
};

const FixtureCase kFixtures[] = {
    {"bmp4.bmp", codec::ImageFormat::bmp, 4, false, &kOpaque, 0},
    {"bmp8_rle.bmp", codec::ImageFormat::bmp, 8, false, &kOpaque, 0},
    {"bmp24.bmp", codec::ImageFormat::bmp, 24, false, &kOpaque, 0},
    {"bmp24_core.bmp", codec::ImageFormat::bmp, 24, false, &kOpaque, 0},
    {"bmp16_565.bmp", codec::ImageFormat::bmp, 16, false, &kOpaque, 8},
    {"bmp32_bitfields.bmp", codec::ImageFormat::bmp, 32, true, &kAlpha, 0},
    {"tga24.tga", codec::ImageFormat::tga, 24, false, &kOpaque, 0},
    {"tga24_rle.tga", codec::ImageFormat::tga, 24, false, &kOpaque, 0},
    {"tga_mapped.tga", codec::ImageFormat::tga, 8, false, &kOpaque, 0},
    {"tga32.tga", codec::ImageFormat::tga, 32, true, &kAlpha, 0},
    {"png_rgb.png", codec::ImageFormat::png, 4, false, &kOpaque, 0},  // written with a 4-bit palette
    {"png_interlaced.png", codec::ImageFormat::png, 4, false, &kOpaque, 0},
    {"png_rgba.png", codec::ImageFormat::png, 32, true, &kAlpha, 0},
    {"png_rgba16.png", codec::ImageFormat::png, 64, true, &kAlpha, 0},
    {"png_palette_trns.png", codec::ImageFormat::png, 8, true, &kBinary, 0},
    {"jpeg.jpg", codec::ImageFormat::jpeg, 24, false, &kOpaque, 12},
    {"jpeg_cmyk.jpg", codec::ImageFormat::jpeg, 32, false, &kOpaque, 24},
    {"jpeg_grey.jpg", codec::ImageFormat::jpeg, 8, false, nullptr, 0},
    {"gif_transparent.gif", codec::ImageFormat::gif, 8, true, &kBinary, 0},
    {"ico32.ico", codec::ImageFormat::ico, 32, true, &kAlpha, 0},
};

void expect_pixels(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual, int tolerance,
                   const std::string& what) {
  ASSERT_EQ(expected.size(), actual.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_LE(pixel_distance(expected[i], actual[i]), tolerance)
        << what << " pixel " << i << std::hex << ": expected " << expected[i] << ", got " << actual[i];
}

}  // namespace

TEST(ImageFormats, EveryRowAgreesWithItsCodec) {
  // Files by content: each fixture is found as its own format.
  for (const FixtureCase& c : kFixtures) {
    const codec::ImageFormatEntry* f = codec::image_format_of(fixture(c.file));
    ASSERT_TRUE(f) << c.file;
    EXPECT_EQ(f->format, c.format) << c.file;
  }
  EXPECT_FALSE(codec::image_format_of("not an image"));
  EXPECT_FALSE(codec::image_format_of(""));

  const uint32_t pixels[] = {0xFF102030, 0x80405060, 0x00000000, 0xFFFFFFFF};
  std::set<std::string_view> extensions;
  for (const codec::ImageFormatEntry& f : codec::image_formats()) {
    const int format = static_cast<int>(f.format);
    EXPECT_EQ(codec::image_format(f.format), &f) << format;
    ASSERT_TRUE(f.info && f.decode) << format;
    EXPECT_FALSE(f.extensions[0].empty()) << format;
    for (std::string_view ext : f.extensions) {
      if (ext.empty()) continue;
      EXPECT_TRUE(ext.starts_with('.')) << ext;
      EXPECT_TRUE(extensions.insert(ext).second) << ext << " belongs to two formats";
    }
    if (!f.encode) continue;
    // What a row writes, the codecs read back as that format, whole.
    for (bool alpha : {false, true}) {
      const std::string file = f.encode({pixels, 2, 2}, alpha);
      EXPECT_EQ(codec::image_format_of(file), &f) << format;
      auto info = codec::read_image_info(file);
      ASSERT_TRUE(info) << format;
      EXPECT_EQ(info->format, f.format);
      EXPECT_EQ(info->width, 2);
      EXPECT_EQ(info->height, 2);
      EXPECT_TRUE(codec::decode_argb(file, *info)) << format;
    }
  }
  EXPECT_FALSE(codec::image_format(codec::ImageFormat::none));
}

TEST(ImageCodec, DecodesEveryFixture) {
  for (const FixtureCase& c : kFixtures) {
    std::string bytes = fixture(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    auto info = codec::read_image_info(bytes);
    ASSERT_TRUE(info) << c.file;
    EXPECT_EQ(info->format, c.format) << c.file;
    EXPECT_EQ(info->width, 4) << c.file;
    EXPECT_EQ(info->height, 3) << c.file;
    EXPECT_EQ(info->bits_per_pixel, c.bits) << c.file;
    EXPECT_EQ(info->has_alpha, c.alpha) << c.file;
    auto image = codec::decode_argb(bytes, *info);
    ASSERT_TRUE(image) << c.file;
    EXPECT_EQ(image->width, 4) << c.file;
    EXPECT_EQ(image->height, 3) << c.file;
    if (c.expected) {
      expect_pixels(*c.expected, image->pixels, c.tolerance, c.file);
    } else {
      for (uint32_t p : image->pixels) {
        EXPECT_EQ(p >> 24, 0xFFu) << c.file;
        EXPECT_TRUE((p & 0xFF) == (p >> 8 & 0xFF) && (p & 0xFF) == (p >> 16 & 0xFF)) << c.file;
      }
    }
  }
}

TEST(ImageCodec, DecodesIntoBottomUpThreeBytePixels) {
  // The texture loader's layout: B, G, R, rows padded to 4 bytes, bottom row first.
  for (const char* file : {"png_rgb.png", "jpeg.jpg", "bmp24.bmp", "tga24_rle.tga"}) {
    std::string bytes = fixture(file);
    auto info = codec::read_image_info(bytes);
    ASSERT_TRUE(info) << file;
    const size_t stride = codec::bmp_row_bytes(info->width, 24);
    std::vector<uint8_t> out(stride * info->height, 0xEE);
    ASSERT_TRUE(codec::decode_image(bytes, *info, {out.data(), stride, 3, true})) << file;
    const int tolerance = info->format == codec::ImageFormat::jpeg ? 12 : 0;
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x) {
        const uint8_t* p = &out[(2 - y) * stride + 3 * x];
        uint32_t got = 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0];
        EXPECT_LE(pixel_distance(kOpaque[y * 4 + x], got), tolerance) << file << " " << x << "," << y;
      }
  }
}

TEST(ImageCodec, HandBuiltBmpLayouts) {
  struct Case {
    const char* what;
    std::string bmp;
    std::vector<uint32_t> expected;  // 2 x 2, top row first
    bool alpha;
  };
  const std::vector<uint32_t> two = {0xFF112233, 0xFFAABBCC};
  const Case cases[] = {
      // 1 bit: bottom row "1 0", top row "0 1"; rows padded to 4 bytes.
      {"1-bit", make_bmp(2, 2, 1, two, bytes({0x80, 0, 0, 0, 0x40, 0, 0, 0})),
       {0xFF112233, 0xFFAABBCC, 0xFFAABBCC, 0xFF112233}, false},
      // 4 bit, index past the palette reads black.
      {"4-bit", make_bmp(2, 2, 4, two, bytes({0x01, 0, 0, 0, 0x1F, 0, 0, 0})),
       {0xFFAABBCC, 0xFF000000, 0xFF112233, 0xFFAABBCC}, false},
      // 24-bit top-down: the first row in the file is the top row.
      {"24-bit top-down", make_bmp(2, -2, 24, {}, bytes({1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})),
       {0xFF030201, 0xFF060504, 0xFF090807, 0xFF0C0B0A}, false},
      // 32-bit with every fourth byte 0: opaque.
      {"32-bit no alpha", make_bmp(2, 1, 32, {}, bytes({1, 2, 3, 0, 4, 5, 6, 0})), {0xFF030201, 0xFF060504}, false},
      // 32-bit with alpha bytes: kept.
      {"32-bit alpha", make_bmp(2, 1, 32, {}, bytes({1, 2, 3, 0x80, 4, 5, 6, 0})), {0x80030201, 0x00060504}, true},
      // 16-bit 5-5-5 default: 0x7C00 red, 0x001F blue.
      {"16-bit 555", make_bmp(2, 1, 16, {}, bytes({0x00, 0x7C, 0x1F, 0x00})), {0xFFFF0000, 0xFF0000FF}, false},
      // RLE8: a run of two index 1 on the bottom row, absolute "0 1" on the top.
      {"RLE8", make_bmp(2, 2, 8, two, bytes({2, 1, 0, 0, 0, 3, 0, 1, 0, 0, 0, 0, 1}), 1),
       {0xFF112233, 0xFFAABBCC, 0xFFAABBCC, 0xFFAABBCC}, false},
  };
  for (const Case& c : cases) {
    auto info = codec::read_image_info(c.bmp);
    ASSERT_TRUE(info) << c.what;
    EXPECT_EQ(info->has_alpha, c.alpha) << c.what;
    auto image = codec::decode_argb(c.bmp, *info);
    ASSERT_TRUE(image) << c.what;
    expect_pixels(c.expected, image->pixels, 0, c.what);
  }
}

TEST(ImageCodec, IcoTakesTheDeepestEntryAndItsMask) {
  // Two entries: a 2x2 4-bit DIB with an AND mask, and a 1x1 24-bit one.
  // The 24-bit entry wins on bits, the 4-bit one's mask is checked alone.
  auto dib = [](int bits, int size, const std::vector<uint32_t>& palette, const std::string& rows,
                const std::string& mask) {
    std::string bmp = make_bmp(size, size * 2, bits, palette, rows);
    return bmp.substr(14, 40) + bmp.substr(54) + mask;
  };
  std::string four = dib(4, 2, {0xFF0000FF, 0xFF00FF00}, bytes({0x01, 0, 0, 0, 0x10, 0, 0, 0}),
                         bytes({0x40, 0, 0, 0, 0x00, 0, 0, 0}));  // bottom row: right pixel masked
  std::string deep = dib(24, 1, {}, bytes({9, 8, 7, 0}), bytes({0, 0, 0, 0}));
  auto icon = [](const std::vector<std::string>& entries) {
    std::string s = bytes({0, 0, 1, 0, static_cast<int>(entries.size()), 0});
    size_t offset = 6 + 16 * entries.size();
    for (const std::string& e : entries) {
      std::string dir(16, '\0');
      put32(dir, 8, static_cast<uint32_t>(e.size()));
      put32(dir, 12, static_cast<uint32_t>(offset));
      offset += e.size();
      s += dir;
    }
    for (const std::string& e : entries) s += e;
    return s;
  };

  ASSERT_TRUE(codec::read_image_info(icon({four, deep})));
  EXPECT_EQ(codec::read_image_info(icon({four, deep}))->bits_per_pixel, 24);
  auto both = codec::decode_argb(icon({four, deep}));
  ASSERT_TRUE(both);
  EXPECT_EQ(both->width, 1);
  EXPECT_EQ(both->pixels[0], 0xFF070809u);

  ASSERT_TRUE(codec::read_image_info(icon({four})));
  EXPECT_TRUE(codec::read_image_info(icon({four}))->has_alpha);
  auto masked = codec::decode_argb(icon({four}));
  ASSERT_TRUE(masked);
  expect_pixels({0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0x00000000}, masked->pixels, 0, "masked icon");

  // A PNG entry decodes through the PNG codec.
  const uint32_t px[] = {0x7F102030};
  const std::string png_icon = icon({codec::encode_png({px, 1, 1}, true)});
  ASSERT_TRUE(codec::read_image_info(png_icon));
  EXPECT_EQ(codec::read_image_info(png_icon)->format, codec::ImageFormat::ico);
  auto png = codec::decode_argb(png_icon);
  ASSERT_TRUE(png);
  EXPECT_EQ(png->pixels[0], 0x7F102030u);
}

// A 6 x 4 logical screen with the 4 x 3 opaque fixture image as an
// interlaced frame at (1, 1).
std::string interlaced_gif_on_larger_screen() {
  std::string out;
  auto write = [](GifFileType* gif, const GifByteType* data, int n) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), n);
    return n;
  };
  GifFileType* gif = EGifOpen(&out, write, nullptr);
  std::vector<GifColorType> colours(16, GifColorType{0, 0, 0});
  for (int i = 0; i < 12; ++i)
    colours[i] = {static_cast<GifByteType>(kOpaque[i] >> 16), static_cast<GifByteType>(kOpaque[i] >> 8),
                  static_cast<GifByteType>(kOpaque[i])};
  ColorMapObject* map = GifMakeMapObject(16, colours.data());
  EGifPutScreenDesc(gif, 6, 4, 8, 0, map);
  EGifPutImageDesc(gif, 1, 1, 4, 3, true, nullptr);
  for (int row : {0, 2, 1}) {  // interlace passes for 3 rows
    GifPixelType line[4];
    for (int x = 0; x < 4; ++x) line[x] = static_cast<GifPixelType>(row * 4 + x);
    EGifPutLine(gif, line, 4);
  }
  EGifCloseFile(gif, nullptr);
  GifFreeMapObject(map);
  return out;
}

TEST(ImageCodec, GifFirstFrameOnItsScreen) {
  const std::string gif = interlaced_gif_on_larger_screen();
  auto info = codec::read_image_info(gif);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->width, 6);
  EXPECT_EQ(info->height, 4);
  EXPECT_TRUE(info->has_alpha);  // the frame leaves a border uncovered
  auto image = codec::decode_argb(gif, *info);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 6);
  EXPECT_EQ(image->height, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 5 && y >= 1;
      const uint32_t expected = inside ? kOpaque[(y - 1) * 4 + (x - 1)] : 0;
      EXPECT_EQ(image->pixels[y * 6 + x], expected) << x << "," << y;
    }
}

TEST(ImageCodec, EncodersRoundTrip) {
  // 5 x 3 so that 24-bit BMP rows need padding.
  std::vector<uint32_t> pixels;
  for (int i = 0; i < 15; ++i) pixels.push_back(0xFF000000u | static_cast<uint32_t>(i * 0x0F1E2D));
  std::vector<uint32_t> with_alpha = pixels;
  with_alpha[0] = 0x00000000, with_alpha[7] = 0x40FF8000;
  const std::vector<uint32_t> flat(15, 0xFF336699);  // JPEG subsamples colour: compare a flat image
  const codec::ArgbView opaque{pixels.data(), 5, 3}, alpha{with_alpha.data(), 5, 3};

  struct Case {
    const char* what;
    std::string bytes;
    codec::ImageFormat format;
    const std::vector<uint32_t>& expected;
    int tolerance;
  };
  const Case cases[] = {
      {"bmp 24", codec::encode_bmp(opaque, 24), codec::ImageFormat::bmp, pixels, 0},
      {"bmp 32", encode_bmp(alpha, 32), codec::ImageFormat::bmp, with_alpha, 0},
      {"png rgb", codec::encode_png(opaque, false), codec::ImageFormat::png, pixels, 0},
      {"png rgba", encode_png(alpha, true), codec::ImageFormat::png, with_alpha, 0},
      {"jpeg", codec::encode_jpeg({flat.data(), 5, 3}, 90), codec::ImageFormat::jpeg, flat, 3},
      {"gif", codec::encode_gif(opaque, false), codec::ImageFormat::gif, pixels, 0},
  };
  for (const Case& c : cases) {
    auto info = codec::read_image_info(c.bytes);
    ASSERT_TRUE(info) << c.what;
    EXPECT_EQ(info->format, c.format) << c.what;
    auto image = codec::decode_argb(c.bytes, *info);
    ASSERT_TRUE(image) << c.what;
    expect_pixels(c.expected, image->pixels, c.tolerance, c.what);
  }
  // GIF keeps binary transparency only.
  auto gif = codec::decode_argb(encode_gif(alpha, true));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->pixels[0] >> 24, 0u);
  EXPECT_EQ(gif->pixels[7] >> 24, 0u);
  EXPECT_EQ(gif->pixels[1], pixels[1]);
}

TEST(ImageCodec, BmpHeaderCountsPaddedRows) {
  std::string h = codec::bmp_header(3, 2, 24);
  ASSERT_EQ(h.size(), 54u);
  EXPECT_EQ(h.substr(0, 2), "BM");
  auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(h[at]) | static_cast<uint8_t>(h[at + 1]) << 8 |
                                 static_cast<uint8_t>(h[at + 2]) << 16 | static_cast<uint8_t>(h[at + 3]) << 24);
  };
  EXPECT_EQ(u32(2), 54u + 24);  // two rows of 12 bytes
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 3u);
  EXPECT_EQ(u32(22), 2u);
  EXPECT_EQ(u32(26), 1u | 24u << 16);
  EXPECT_EQ(u32(30), 0u);
  EXPECT_EQ(u32(34), 24u);
  for (size_t at = 38; at < 54; ++at) EXPECT_EQ(h[at], 0);
  EXPECT_EQ(codec::bmp_row_bytes(3, 24), 12u);
  EXPECT_EQ(codec::bmp_row_bytes(4, 24), 12u);
  EXPECT_EQ(codec::bmp_row_bytes(5, 24), 16u);
}

TEST(ImageCodec, RefusesHugeDeclaredSizes) {
  // BMP 100000 x 100000, TGA 65535 x 65535: refused from the header alone.
  EXPECT_FALSE(codec::read_image_info(make_bmp(100000, 100000, 24, {}, "")));
  std::string tga = bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 32, 0});
  EXPECT_FALSE(codec::read_image_info(tga));
  // PNG whose IHDR (with a valid CRC) declares 60000 x 60000.
  const uint32_t one[] = {0xFF000000};
  std::string png = codec::encode_png({one, 1, 1}, false);
  put32(png, 16, 0x60EA0000);  // 60000, big-endian
  put32(png, 20, 0x60EA0000);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  EXPECT_FALSE(codec::read_image_info(png));
  // Zero sizes.
  EXPECT_FALSE(codec::read_image_info(make_bmp(0, 5, 24, {}, "")));
  EXPECT_FALSE(codec::read_image_info(bytes({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 24, 0})));
  EXPECT_FALSE(codec::image_size_allowed(codec::kMaxImageSide + 1, 1));
  EXPECT_TRUE(codec::image_size_allowed(codec::kMaxImageSide, 1));
}

// Small files that claim huge images are refused from what they hold,
// before any pixels are allocated; data that really inflates that far
// decodes.
TEST(ImageCodec, SmallFilesClaimingHugeImagesAreRefused) {
  // 23 bytes: a run-length TGA of 8000 x 8000 with a single packet.
  std::string tga = bytes({0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40, 0x1F, 0x40, 0x1F, 24, 0,
                           0xFF, 1, 2, 3, 0});
  ASSERT_EQ(tga.size(), 23u);
  EXPECT_FALSE(codec::read_image_info(tga));
  tga[12] = tga[14] = 64, tga[13] = tga[15] = 0;  // 64 x 64 needs 32 packets: still too short
  EXPECT_FALSE(codec::read_image_info(tga));
  tga[12] = 128, tga[14] = 1;  // 128 x 1: one packet holds it
  EXPECT_TRUE(codec::read_image_info(tga));

  // A 1 x 1 PNG whose header (CRC fixed) claims 8000 x 8000.
  const uint32_t one[] = {0xFF000000};
  std::string png = codec::encode_png({one, 1, 1}, false);
  put32(png, 16, 0x401F0000);  // 8000, big-endian
  put32(png, 20, 0x401F0000);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17);
  for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<char>(crc >> (24 - 8 * i));
  EXPECT_FALSE(codec::read_image_info(png));

  // One colour over 2000 x 2000 compresses about a thousandfold and decodes.
  std::vector<uint32_t> plain(2000 * 2000, 0xFF102030);
  const std::string big = codec::encode_png({plain.data(), 2000, 2000}, false);
  auto image = codec::decode_argb(big);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, plain);
}

// Interlaced PNGs decode in place into a bottom-up 4-byte layout too.
TEST(ImageCodec, InterlacedPngIntoBottomUpFourBytePixels) {
  const std::string png = fixture("png_interlaced.png");
  auto info = codec::read_image_info(png);
  ASSERT_TRUE(info);
  std::vector<uint32_t> out(4 * 3, 0xEEEEEEEE);
  ASSERT_TRUE(codec::decode_image(png, *info, {reinterpret_cast<uint8_t*>(out.data()), 16, 4, true}));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(out[(2 - y) * 4 + x], kOpaque[y * 4 + x]) << x << "," << y;
}

TEST(ImageCodec, TruncatedFilesFailOrDecodeWithinBounds) {
  // Every prefix of every fixture: no crash, no read past the prefix (the
  // sanitizer build checks that). Prefixes shorter than half the file fail
  // except for JPEG, whose damaged scans decode grey as viewers show them.
  for (const FixtureCase& c : kFixtures) {
    const std::string whole = fixture(c.file);
    for (size_t n = 0; n < whole.size(); ++n) {
      const std::string cut = whole.substr(0, n);  // its own allocation, so overreads are caught
      auto image = codec::decode_argb(cut);
      if (n < whole.size() / 2 && c.format != codec::ImageFormat::jpeg) {
        EXPECT_FALSE(image) << c.file << " cut at " << n;
      }
      if (image) {
        EXPECT_EQ(image->pixels.size(), static_cast<size_t>(image->width) * image->height);
      }
    }
  }
}

TEST(ImageCodec, CorruptBytesNeverCrash) {
  std::mt19937 random(1234);
  int decoded = 0;
  for (const FixtureCase& c : kFixtures) {
    const std::string whole = fixture(c.file);
    for (int round = 0; round < 150; ++round) {
      std::string damaged = whole;
      for (int k = 0; k < 1 + round % 4; ++k)
        damaged[random() % damaged.size()] = static_cast<char>(random());
      auto image = codec::decode_argb(damaged);
      if (!image) continue;
      ++decoded;
      EXPECT_TRUE(codec::image_size_allowed(image->width, image->height));
      EXPECT_EQ(image->pixels.size(), static_cast<size_t>(image->width) * image->height);
    }
  }
  EXPECT_GT(decoded, 0);  // some damage (in pixel data) still decodes
}

// The texture loader hands JPEG and PNG decodes uninitialised memory in the
// 4-byte R, G, B, A layout: whenever such a decode succeeds, even of a cut
// or damaged file, it must have written every byte. Decoding into memory
// filled with two different values must give the same bytes.
TEST(ImageCodec, JpegAndPngDecodesWriteEveryByte) {
  std::vector<uint32_t> photo(64 * 48);
  for (size_t i = 0; i < photo.size(); ++i) photo[i] = 0xFF000000u | static_cast<uint32_t>(i * 2654435761u >> 8);
  const std::string generated[] = {codec::encode_jpeg({photo.data(), 64, 48}, 80), codec::encode_png({photo.data(), 64, 48}, true)};
  std::vector<std::string> files(std::begin(generated), std::end(generated));
  for (const FixtureCase& c : kFixtures)
    if (c.format == codec::ImageFormat::jpeg || c.format == codec::ImageFormat::png) files.push_back(fixture(c.file));

  std::mt19937 random(99);
  int checked = 0;
  auto check = [&](const std::string& bytes, const std::string& what) {
    auto info = codec::read_image_info(bytes);
    if (!info) return;
    const size_t size = static_cast<size_t>(info->width) * info->height * 4;
    std::vector<uint8_t> zeros(size, 0x00), ones(size, 0xFF);
    const bool a = codec::decode_image(bytes, *info, {zeros.data(), size / info->height, 4, true, true});
    const bool b = decode_image(bytes, *info, {ones.data(), size / info->height, 4, true, true});
    ASSERT_EQ(a, b) << what;
    if (!a) return;
    ++checked;
    EXPECT_EQ(zeros, ones) << what;
  };
  for (const std::string& whole : files) {
    for (size_t n = 0; n < whole.size(); n += 1 + whole.size() / 200)
      check(whole.substr(0, n), "cut at " + std::to_string(n));
    for (int round = 0; round < 100; ++round) {
      std::string damaged = whole;
      for (int k = 0; k < 1 + round % 4; ++k) damaged[random() % damaged.size()] = static_cast<char>(random());
      check(damaged, "damaged, round " + std::to_string(round));
    }
  }
  EXPECT_GT(checked, 100);
}

namespace {

std::string from_hex(std::string_view hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return bytes;
}

}  // namespace

// The smallest files of two conformance cases the decoders once got wrong,
// each next to its sound twin.
TEST(ImageCodec, ConformanceCases) {
  struct Case {
    const char* what;
    std::vector<uint32_t> pixels;  // empty: the file must be refused
  };
  const std::string png_head = "89504e470d0a1a0a0000000d49484452000000010000000108000000003a7e9b55"
                               "0000000a49444154789c63680000008200817";
  const std::string png_tail = "0000000049454e44ae426082";
  const std::string gif_head = "47494638396104000100800000ff00000000ff2c000000000400010000";
  const Case cases[] = {
      // 1 x 1 grey 128; the IDAT chunk's CRC is 77cd72b6, or that with its last bit flipped.
      {"PNG, IDAT CRC right", {0xFF808080u}},
      {"PNG, IDAT CRC wrong", {}},
      // 4 x 1, two colours, LZW minimum code size 11: every code has 12 bits
      // (clear 2048, 0, 1, the table's first entry 2050 = "0 1", end 2049).
      {"GIF, minimum code size 11", {0xFFFF0000u, 0xFF0000FFu, 0xFFFF0000u, 0xFF0000FFu}},
      // An end code in place of entry 2050: too few pixels.
      {"GIF, minimum code size 11, ends early", {}},
      // Code 2052 while the table ends at 2050 (2051 would be the next entry).
      {"GIF, minimum code size 11, undefined code", {}},
      // Minimum code size 12 leaves no room for the table: refused.
      {"GIF, minimum code size 12", {}},
  };
  const std::string files[] = {
      png_head + "7cd72b6" + png_tail,
      png_head + "7cd72b7" + png_tail,
      gif_head + "0b080008000120800108003b",
      gif_head + "0b06000800011080003b",
      gif_head + "0b080008000140800108003b",
      gif_head + "0c080008000120800108003b",
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string bytes = from_hex(files[i]);
    auto image = codec::decode_argb(bytes);
    if (cases[i].pixels.empty()) {
      EXPECT_FALSE(image) << cases[i].what;
      continue;
    }
    ASSERT_TRUE(image) << cases[i].what;
    expect_pixels(cases[i].pixels, image->pixels, 0, cases[i].what);
    // The texture loader's path: RGBA bytes, bottom-up rows.
    const size_t size = cases[i].pixels.size() * 4;
    std::vector<uint8_t> rgba(size);
    const auto info = codec::read_image_info(bytes);
    ASSERT_TRUE(info) << cases[i].what;
    EXPECT_TRUE(codec::decode_image(bytes, *info, {rgba.data(), size / info->height, 4, true, true}))
        << cases[i].what;
  }
}
