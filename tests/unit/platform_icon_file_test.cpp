// Choosing and decoding the entry of an .ico file.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "codec/icon_file.h"

namespace vx {
namespace {

// Appends the low 16 bits of v little-endian, low byte first: 0x1234 gives 0x34 then 0x12. Any
// higher bits are dropped.
void put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}

// Writes four little-endian bytes, the low half and then the high half, so 40 becomes 28 00 00 00.
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// Holds one directory record and its image. width_byte is written to both the width and height
// bytes, so every test entry is square.
struct Entry {
  int width_byte;
  int bits;
  std::string image;
};

// Builds an icon file: a 6-byte header (reserved 0, type 1, count), one 16-byte record per entry,
// then the images in the same order. Offsets start after the directory. With two entries the first
// image sits at 6 + 32 = 38 and the second follows it by the first image's size.
std::string ico(const std::vector<Entry>& entries) {
  std::string s;
  put16(s, 0);
  put16(s, 1);
  put16(s, static_cast<uint32_t>(entries.size()));
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(entries.size());
  for (const Entry& e : entries) {
    s += static_cast<char>(e.width_byte);
    s += static_cast<char>(e.width_byte);
    // The colour count and reserved bytes stay zero.
    s += std::string(2, '\0');
    put16(s, 1);
    put16(s, static_cast<uint32_t>(e.bits));
    put32(s, static_cast<uint32_t>(e.image.size()));
    put32(s, offset);
    offset += static_cast<uint32_t>(e.image.size());
  }
  for (const Entry& e : entries) s += e.image;
  return s;
}

// A DIB as icons hold it: header with doubled height, palette, colour rows
// and AND-mask rows (both bottom-up, rows padded to 4 bytes).
std::string dib(int width, int height, int bits, const std::vector<uint32_t>& palette, const std::string& rows,
                const std::string& mask) {
  std::string s;
  put32(s, 40);
  put32(s, static_cast<uint32_t>(width));
  // The height field counts colour rows plus mask rows, hence the doubling.
  put32(s, static_cast<uint32_t>(height * 2));
  put16(s, 1);
  put16(s, static_cast<uint32_t>(bits));
  for (int i = 0; i < 4; ++i) put32(s, 0);              // compression, size, resolution
  put32(s, static_cast<uint32_t>(palette.size()));     // colours used
  put32(s, 0);
  // Palette entries are stored as 32-bit little-endian words. So 0xFF0000 lands as bytes 00 00 FF
  // 00, which read as blue, green, red give pure red.
  for (uint32_t c : palette) put32(s, c);
  return s + rows + mask;
}

TEST(IconFile, BestEntryRule) {
  const struct {
    std::vector<std::pair<int, int>> entries;  // width byte, bits
    int best;
  } cases[] = {
      {{{48, 32}, {32, 32}, {16, 32}}, 0},
      {{{16, 32}, {48, 32}, {32, 32}}, 1},
      {{{16, 8}, {16, 32}, {48, 24}}, 1},  // bits first
      {{{0, 32}, {32, 32}}, 1},            // a 256-pixel entry never wins on width
      {{{0, 32}}, 0},
      {{{32, 32}, {32, 32}}, 0},           // ties keep the earlier
      {{{32, 0}, {48, 0}}, 1},             // bit count 0 competes on width
      {{{32, -1}}, -1},
      {{}, -1},
  };
  for (const auto& c : cases) {
    std::vector<Entry> entries;
    // The entries carry no image bytes, so only the directory decides the result.
    for (auto [width, bits] : c.entries) entries.push_back({width, bits, ""});
    EXPECT_EQ(codec::best_icon_entry(ico(entries)), c.best);
  }
  EXPECT_EQ(codec::best_icon_entry(""), -1);
  std::string truncated = ico({{16, 32, ""}, {48, 32, ""}});
  // The cut keeps the header, the first full record and 8 bytes of the second. So only the
  // complete 16-pixel record is considered, though the 48-pixel one would otherwise win.
  EXPECT_EQ(codec::best_icon_entry(truncated.substr(0, 6 + 16 + 8)), 0);  // the second record is cut off
}

TEST(IconFile, DecodesPaletteAndTrueColourEntriesWithTheirMask) {
  // 2 x 2, 4 bits: bottom row palette 1, 2; top row 0, 1. Mask: top-left transparent.
  const std::string rows4 = std::string("\x12\0\0\0", 4) + std::string("\x01\0\0\0", 4);
  // Rows are bottom-up, so the first stored row, 0x12, is the bottom row: indices 1 and 2, high
  // nibble first, padded to 4 bytes. The mask's second row is the top one, and its 0x80 bit marks
  // the top-left pixel. The output lists the top row first: transparent, red, then red, green.
  const std::string mask = std::string("\0\0\0\0", 4) + std::string("\x80\0\0\0", 4);
  std::string file = ico({{2, 4, dib(2, 2, 4, {0x000000, 0xFF0000, 0x00FF00}, rows4, mask)}});
  std::optional<codec::ArgbPixels> icon = codec::decode_icon(file);
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->pixels, (std::vector<uint32_t>{0x00000000, 0xFFFF0000, 0xFFFF0000, 0xFF00FF00}));

  // 1 x 1, 32 bits with its own alpha: the mask is not used.
  std::string rows32 = "\x10\x20\x30\x40";
  // An all-set mask would hide the pixel, yet the stored B, G, R, A bytes 10 20 30 40 come out as
  // 0x40302010.
  icon = codec::decode_icon(ico({{1, 32, dib(1, 1, 32, {}, rows32, std::string(4, '\xFF'))}}));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->pixels, std::vector<uint32_t>{0x40302010});

  // 1 x 1, 24 bits.
  icon = codec::decode_icon(ico({{1, 24, dib(1, 1, 24, {}, std::string("\x01\x02\x03\0", 4), std::string(4, '\0'))}}));
  // Bytes 01 02 03 are blue, green, red, plus one padding byte. A clear mask gives full alpha.
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->pixels, std::vector<uint32_t>{0xFF030201});
}

// Builds a PNG chunk: big-endian data length, type, data, then the big-endian CRC-32 of type and
// data.
std::string png_chunk(const std::string& type, const std::string& data) {
  std::string s;
  const uint32_t n = static_cast<uint32_t>(data.size());
  s += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8), static_cast<char>(n)};
  const std::string body = type + data;
  const uint32_t crc = static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size()));
  return s + body + std::string{static_cast<char>(crc >> 24), static_cast<char>(crc >> 16),
                                static_cast<char>(crc >> 8), static_cast<char>(crc)};
}

TEST(IconFile, DecodesPngEntries) {
  // 2 x 1 RGBA: (0x12, 0x34, 0x56, 0x80) and opaque red.
  const std::string raw("\0\x12\x34\x56\x80\xFF\0\0\xFF", 9);
  // compressBound sizes the buffer for any input. It is shrunk to the real zlib stream after
  // compress.
  std::string packed(compressBound(raw.size()), '\0');
  uLongf packed_size = packed.size();
  ASSERT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
                     reinterpret_cast<const Bytef*>(raw.data()), raw.size()), Z_OK);
  packed.resize(packed_size);
  // IHDR gives width 2, height 1, 8 bits per sample, colour type 6 (RGBA) and no interlace. The
  // raw scanline starts with filter byte 0.
  const std::string ihdr("\0\0\0\x02\0\0\0\x01\x08\x06\0\0\0", 13);
  const std::string png = std::string("\x89PNG\r\n\x1a\n") + png_chunk("IHDR", ihdr) + png_chunk("IDAT", packed) +
                          png_chunk("IEND", "");
  std::optional<codec::ArgbPixels> icon = codec::decode_icon(ico({{2, 32, png}}));
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->width, 2);
  EXPECT_EQ(icon->height, 1);
  // RGBA 12 34 56 80 maps to ARGB 0x80123456.
  EXPECT_EQ(icon->pixels, (std::vector<uint32_t>{0x80123456, 0xFFFF0000}));
}

TEST(IconFile, DamagedFilesGiveNoIcon) {
  const std::string good = ico({{1, 32, dib(1, 1, 32, {}, "\1\2\3\4", std::string(4, '\0'))}});
  // Every strict prefix, including the empty string, must fail.
  for (size_t cut = 0; cut < good.size(); ++cut) EXPECT_FALSE(codec::decode_icon(good.substr(0, cut))) << cut;
  std::string huge = good;
  // Offset 14 is the low byte of the record's byte count, turning 48 into 255 in a 70-byte file.
  huge[6 + 8] = '\xFF';  // bytes in resource far beyond the file
  EXPECT_FALSE(codec::decode_icon(huge));
  // At 32 bits a 100000-pixel row needs 400000 bytes, but only 4 follow the header.
  const std::string wide = ico({{1, 32, dib(100000, 1, 32, {}, "\1\2\3\4", "")}});
  EXPECT_FALSE(codec::decode_icon(wide));
  const std::string compressed = [] {
    std::string d = dib(1, 1, 32, {}, "\1\2\3\4", std::string(4, '\0'));
    // Offset 16 is the low byte of the compression field, after size, width, height, planes and
    // bits.
    d[16] = 1;  // RLE
    return ico({{1, 32, d}});
  }();
  EXPECT_FALSE(codec::decode_icon(compressed));
  EXPECT_FALSE(codec::decode_icon(ico({{1, 32, "\x89PNG\r\n\x1a\n garbage"}})));
}

}  // namespace
}  // namespace vx
