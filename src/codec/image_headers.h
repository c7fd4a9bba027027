// BMP and TGA headers: the one reader of their fields. The codecs decode
// every layout from what it reads (DIB headers inside ICO files too); the
// texture loader reads the same fields, at the offsets given here, to
// decide by rules of its own which files upload their pixel bytes as stored.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codec/little_endian.h"

namespace vx::codec {

// BMP compression codes.
inline constexpr uint32_t kBmpRgb = 0, kBmpRle8 = 1, kBmpRle4 = 2, kBmpBitFields = 3, kBmpAlphaBitFields = 6;
// "BM", file size, two reserved words and the pixel offset; the DIB header follows.
inline constexpr size_t kBmpFileHeaderSize = 14;

inline bool starts_as_bmp(std::string_view b) { return b.size() >= 2 && b[0] == 'B' && b[1] == 'M'; }

// Where the file header keeps the pixel offset.
inline constexpr size_t kBmpPixelOffsetAt = 10;
// Offsets of fields from the start of a DIB header of 40 bytes or more: the
// sizes, the bit count, the compression, the colour count, the red, green
// and blue masks (inside headers of 52 bytes and more, else right after a
// 40-byte one) and the alpha mask (inside headers of 56 bytes and more).
inline constexpr size_t kDibWidthAt = 4, kDibHeightAt = 8, kDibBitsAt = 14, kDibCompressionAt = 16,
                        kDibColoursUsedAt = 32, kDibMasksAt = 40, kDibAlphaMaskAt = 52;
// The size field of the 12-byte core header, whose sizes are 16-bit fields
// at 4 and 6 and whose bit count is at 10.
inline constexpr uint32_t kDibCoreHeaderSize = 12;

// The fields of a DIB header: the 12-byte core header or the 40-byte info
// header and its longer versions (V2 to V5).
struct DibHeader {
  uint32_t size = 0;  // bytes of the header itself
  int64_t width = 0;
  int64_t height = 0;  // as stored: negative for top-down rows
  int bits = 0;
  uint32_t compression = kBmpRgb;  // always kBmpRgb after a core header
  uint32_t colours_used = 0;
  // Red, green, blue and alpha masks of bit fields (compression 3 and 6),
  // inside headers of 52 bytes and more, else right after the header (3 or
  // 4 of them as the compression says); alpha only inside 56-byte and longer
  // headers or with compression 6. All 0 for other compressions.
  uint32_t masks[4] = {};
  size_t end = 0;          // offset after the header and masks stored after it: the palette
  int palette_entry = 4;   // bytes of a palette entry (3 after a core header)
};

// Reads the DIB header at `at`. False when its size is neither 12 nor 40 to
// 1024 bytes, or the buffer ends inside it or inside masks stored after it.
// The readers fill a header the caller holds: returned in an optional, a
// header was stored field by field and copied with wide loads that stall on
// those stores, and reading a BMP's header took 1.6 times as long.
bool read_dib_header(std::string_view b, size_t at, DibHeader& header);

// The 18-byte TGA header and where its parts are.
struct TgaHeader {
  uint32_t id_length = 0, map_type = 0, type = 0;
  uint32_t map_first = 0, map_length = 0, map_bits = 0;
  uint32_t x_origin = 0, y_origin = 0;
  uint32_t width = 0, height = 0, bits = 0;
  uint32_t descriptor = 0;  // bits 0-3 alpha bits, 4 right-to-left, 5 top-down, 6-7 interleaving
  size_t map_at = 0;        // the colour map, after the image ID
  size_t data_at = 0;       // the pixel data, after the colour map when the map type is not 0
};

inline constexpr size_t kTgaHeaderSize = 18;

// False when the buffer is shorter than the header. Inline: the texture
// loader reads it for every file that is not a BMP, and the codecs copy its
// fields straight into their own.
inline bool read_tga_header(std::string_view b, TgaHeader& h) {
  if (b.size() < kTgaHeaderSize) return false;  // every field is set below
  h.id_length = read_le8(b, 0);
  h.map_type = read_le8(b, 1);
  h.type = read_le8(b, 2);
  h.map_first = read_le16(b, 3);
  h.map_length = read_le16(b, 5);
  h.map_bits = read_le8(b, 7);
  h.x_origin = read_le16(b, 8);
  h.y_origin = read_le16(b, 10);
  h.width = read_le16(b, 12);
  h.height = read_le16(b, 14);
  h.bits = read_le8(b, 16);
  h.descriptor = read_le8(b, 17);
  h.map_at = kTgaHeaderSize + h.id_length;
  h.data_at = h.map_at + (h.map_type ? static_cast<size_t>(h.map_length) * ((h.map_bits + 7) / 8) : 0);
  return true;
}

}  // namespace vx::codec
