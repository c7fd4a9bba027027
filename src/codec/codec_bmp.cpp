// BMP: every DIB layout Windows writes (core, info and V2-V5 headers), 1, 4,
// 8, 16, 24 and 32 bits, RLE4 and RLE8, bit fields, bottom-up and top-down.
#include <algorithm>
#include <bit>
#include <vector>

#include "codec/codec_internal.h"
#include "codec/image_headers.h"

namespace vx::codec {
namespace {

constexpr uint32_t kRgb = codec::kBmpRgb, kRle8 = codec::kBmpRle8, kRle4 = codec::kBmpRle4,
                   kBitFields = codec::kBmpBitFields, kAlphaBitFields = codec::kBmpAlphaBitFields;

// The only bit depths accepted; read_dib rejects any other before it picks masks or a palette.
bool valid_bits(int bits) {
  return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// One colour channel of a bit-field mask, scaled to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int width = 0;

  // shift is the mask's lowest set bit and width the run of bits above it: 0x03E0 gives shift 5
  // and width 5.
  explicit Channel(uint32_t m) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    width = 32 - std::countl_zero(m >> shift);
  }
  // A channel without a mask gives `absent`; decode_dib passes 255 for alpha and 0 for the
  // colours.
  uint32_t get(uint32_t pixel, uint32_t absent) const {
    if (!mask) return absent;
    uint32_t v = (pixel & mask) >> shift;
    if (width >= 8) return v >> (width - 8);
    // Narrow channels stretch to 0-255: a 5-bit 31 becomes 31*255/31 = 255, and 16 becomes 4080/31
    // = 131.
    return v * 255 / ((1u << width) - 1);
  }
};

// The palette as ARGB words; indices past it read as opaque black.
std::vector<uint32_t> read_palette(std::string_view b, const Dib& dib) {
  // Always 256 entries prefilled with opaque black, so any 8-bit index stays in range; entries are
  // palette_entry bytes apart and stored blue, green, red.
  std::vector<uint32_t> palette(256, 0xFF000000u);
  for (int i = 0; i < dib.palette_size; ++i) {
    size_t at = dib.palette_at + static_cast<size_t>(i) * dib.palette_entry;
    palette[i] = argb(255, read_le8(b, at + 2), read_le8(b, at + 1), read_le8(b, at));
  }
  return palette;
}

// RLE4/RLE8 data expanded to one palette index per pixel, file rows
// (bottom-up). False when the data ends before the end-of-bitmap mark or
// the last row.
bool expand_rle(std::string_view b, const Dib& dib, std::vector<uint8_t>& indices) {
  const bool rle8 = dib.compression == kRle8;
  const size_t w = dib.width, h = dib.height;
  // Zero-filled, so pixels the data skips (deltas, early end of line or of bitmap) read as palette
  // index 0.
  indices.assign(w * h, 0);
  size_t x = 0, line = 0, i = dib.pixels_at;
  auto put = [&](uint32_t index) {
    // Pixels past the right edge or last line are dropped but still advance x.
    if (x < w && line < h) indices[line * w + x] = static_cast<uint8_t>(index);
    ++x;
  };
  while (line < h) {
    if (!has_bytes(b, i, 2)) return false;
    uint32_t n = read_le8(b, i), c = read_le8(b, i + 1);
    i += 2;
    if (n > 0) {
      // An encoded run of n pixels; RLE4 alternates high and low nibble, so n=3, c=0x12 gives 1,
      // 2, 1.
      for (uint32_t k = 0; k < n; ++k) put(rle8 ? c : (k % 2 == 0 ? c >> 4 : c & 15));
    } else if (c == 0) {
      x = 0;
      ++line;
    } else if (c == 1) {
      // End of bitmap: rows not yet written keep index 0.
      return true;
    } else if (c == 2) {
      if (!has_bytes(b, i, 2)) return false;
      // A delta moves right by one byte and onward by the next, in file line order.
      x += read_le8(b, i);
      line += read_le8(b, i + 1);
      i += 2;
    } else {
      // Absolute mode: c literal pixels, two per byte in RLE4; c=5 takes 3 bytes.
      size_t bytes = rle8 ? c : (c + 1) / 2;
      if (!has_bytes(b, i, bytes)) return false;
      for (uint32_t k = 0; k < c; ++k) {
        uint32_t v = read_le8(b, i + (rle8 ? k : k / 2));
        put(rle8 ? v : (k % 2 == 0 ? v >> 4 : v & 15));
      }
      // Literal data is padded to an even byte count, so the 3 bytes for c=5 are followed by one
      // pad byte.
      i += bytes + (bytes & 1);
    }
  }
  return true;
}

}  // namespace

std::optional<Dib> read_dib(std::string_view b, size_t header_at, std::optional<size_t> pixels_at,
                            int height_divisor) {
  codec::DibHeader header;
  if (!codec::read_dib_header(b, header_at, header)) return std::nullopt;

  Dib dib;
  dib.bits = header.bits;
  dib.compression = header.compression;
  dib.palette_entry = header.palette_entry;
  // A negative header height marks rows stored top-down.
  dib.top_down = header.height < 0;
  const int64_t width = header.width;
  // The height is taken as a magnitude, then divided: a divisor of 2 keeps half the stored rows.
  const int64_t height = (header.height < 0 ? -header.height : header.height) / height_divisor;
  if (!image_size_allowed(width, height) || !valid_bits(dib.bits)) return std::nullopt;
  dib.width = static_cast<int>(width);
  dib.height = static_cast<int>(height);

  switch (dib.compression) {
    case kRgb:
      // Uncompressed 16-bit uses 5-5-5 masks; 32-bit uses 8-8-8 with an alpha mask whose use
      // dib_has_alpha decides from the pixels.
      if (dib.bits == 16) {
        dib.masks[0] = 0x7C00, dib.masks[1] = 0x03E0, dib.masks[2] = 0x001F;
      } else if (dib.bits == 32) {
        dib.masks[0] = 0xFF0000, dib.masks[1] = 0xFF00, dib.masks[2] = 0xFF, dib.masks[3] = 0xFF000000u;
        dib.alpha_from_pixels = true;
      }
      break;
    case kRle8:
    case kRle4:
      // RLE must match its depth (8 or 4), be bottom-up and have an explicit pixel offset.
      if (dib.bits != (dib.compression == kRle8 ? 8 : 4) || dib.top_down || !pixels_at) return std::nullopt;
      break;
    case kBitFields:
    case kAlphaBitFields:
      if (dib.bits != 16 && dib.bits != 32) return std::nullopt;
      std::copy(std::begin(header.masks), std::end(header.masks), dib.masks);
      break;
    default:
      return std::nullopt;  // JPEG or PNG inside a BMP, or unknown
  }

  const size_t after_header = header.end;
  dib.palette_at = after_header;
  if (dib.bits <= 8) {
    const uint32_t colours_used = header.colours_used;
    // colours_used sets the palette size only when nonzero and below 2^bits: 8 bits with 16 reads
    // 16 entries, with 0 or 300 reads 256; the count is then cut to entries the buffer holds.
    uint32_t wanted = colours_used && colours_used < (1u << dib.bits) ? colours_used : 1u << dib.bits;
    size_t available = after_header <= b.size() ? (b.size() - after_header) / dib.palette_entry : 0;
    dib.palette_size = static_cast<int>(std::min<size_t>(wanted, available));
  }
  // Without an explicit offset the pixels start right after the palette.
  dib.pixels_at = pixels_at ? *pixels_at
                            : dib.palette_at + static_cast<size_t>(dib.palette_size) * dib.palette_entry;

  if (dib.compression != kRle8 && dib.compression != kRle4) {
    // Every row but the last must be whole; the last needs only its pixels.
    uint64_t stride = bmp_row_bytes(dib.width, dib.bits);
    // The last row needs only its pixel bytes, without padding: width 3 at 24 bits gives (72+7)/8
    // = 9.
    uint64_t last = (static_cast<uint64_t>(dib.width) * dib.bits + 7) / 8;
    if (!has_bytes(b, dib.pixels_at, stride * (dib.height - 1) + last)) return std::nullopt;
  }
  return dib;
}

bool dib_has_alpha(std::string_view b, const Dib& dib) {
  // No alpha mask means no alpha.
  if (!dib.masks[3]) return false;
  // An alpha mask from the header counts as alpha without looking at the pixels.
  if (!dib.alpha_from_pixels) return true;
  // 32-bit data without an alpha mask: the fourth bytes are alpha unless all
  // of them are 0, as most writers leave them.
  const size_t stride = bmp_row_bytes(dib.width, 32);
  for (int r = 0; r < dib.height; ++r) {
    const size_t row = dib.pixels_at + r * stride;
    for (int x = 0; x < dib.width; ++x)
      if (read_le8(b, row + 4u * x + 3)) return true;
  }
  return false;
}

bool decode_dib(std::string_view b, const Dib& dib, bool use_alpha, const PixelDestination& to) {
  const int w = dib.width, h = dib.height;
  std::vector<uint32_t> row(w);
  std::vector<uint32_t> palette;
  std::vector<uint8_t> rle;
  if (dib.bits <= 8) palette = read_palette(b, dib);
  if (dib.compression == kRle8 || dib.compression == kRle4) {
    if (!expand_rle(b, dib, rle)) return false;
    for (int r = 0; r < h; ++r) {
      for (int x = 0; x < w; ++x) row[x] = palette[rle[static_cast<size_t>(r) * w + x]];
      // Expanded indices are in file order (bottom-up), so file row r becomes image row h-1-r.
      store_row(to, h - 1 - r, h, row.data(), w);
    }
    return true;
  }

  // With use_alpha false the alpha mask is dropped and every pixel comes out opaque.
  const Channel red(dib.masks[0]), green(dib.masks[1]), blue(dib.masks[2]), alpha(use_alpha ? dib.masks[3] : 0);
  const size_t stride = bmp_row_bytes(w, dib.bits);
  for (int r = 0; r < h; ++r) {
    const size_t at = dib.pixels_at + r * stride;
    switch (dib.bits) {
      case 1:
      case 4:
      case 8: {
        const int per_byte = 8 / dib.bits;
        const uint32_t mask = (1u << dib.bits) - 1;
        for (int x = 0; x < w; ++x) {
          uint32_t byte = read_le8(b, at + x / per_byte);
          // The leftmost pixel sits in the high bits: at 4 bits, x=0 shifts by 4 and x=1 by 0.
          int shift = 8 - dib.bits * (x % per_byte + 1);
          row[x] = palette[(byte >> shift) & mask];
        }
        break;
      }
      case 24:
        for (int x = 0; x < w; ++x) {
          size_t p = at + 3u * x;
          row[x] = argb(255, read_le8(b, p + 2), read_le8(b, p + 1), read_le8(b, p));
        }
        break;
      default: {  // 16 and 32 bits through the masks
        const int bytes = dib.bits / 8;
        for (int x = 0; x < w; ++x) {
          uint32_t p = bytes == 2 ? read_le16(b, at + 2u * x) : read_le32(b, at + 4u * x);
          row[x] = argb(alpha.get(p, 255), red.get(p, 0), green.get(p, 0), blue.get(p, 0));
        }
      }
    }
    // Bottom-up files hold the last image row first, so their rows are stored in reverse.
    store_row(to, dib.top_down ? r : h - 1 - r, h, row.data(), w);
  }
  return true;
}

std::optional<ImageInfo> bmp_info(std::string_view b) {
  if (b.size() < codec::kBmpFileHeaderSize || !codec::starts_as_bmp(b)) return std::nullopt;
  // The pixel offset is read from the file header; a height divisor of 1 keeps every row.
  auto dib = read_dib(b, codec::kBmpFileHeaderSize, read_le32(b, codec::kBmpPixelOffsetAt), 1);
  if (!dib) return std::nullopt;
  return ImageInfo{ImageFormat::bmp, dib->width, dib->height, dib->bits, dib_has_alpha(b, *dib)};
}

bool bmp_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  auto dib = read_dib(b, codec::kBmpFileHeaderSize, read_le32(b, codec::kBmpPixelOffsetAt), 1);
  // The header is parsed again; info.has_alpha decides whether the alpha mask is applied.
  return dib && decode_dib(b, *dib, info.has_alpha, to);
}

}  // namespace vx::codec

namespace vx::codec {

// A 54-byte file header plus 40-byte info header, little-endian; compression and the fields after
// image size stay 0, and a positive height marks the rows bottom-up.
std::string bmp_header(int width, int height, int bits_per_pixel) {
  // Image byte count is the padded row size times the height.
  const uint32_t data = static_cast<uint32_t>(bmp_row_bytes(width, bits_per_pixel) * static_cast<uint32_t>(height));
  std::string h(54, '\0');
  auto put16 = [&](size_t at, uint32_t v) { h[at] = static_cast<char>(v), h[at + 1] = static_cast<char>(v >> 8); };
  // A 32-bit value goes out as two little-endian halves, low half first.
  auto put32 = [&](size_t at, uint32_t v) { put16(at, v & 0xFFFF), put16(at + 2, v >> 16); };
  h[0] = 'B', h[1] = 'M';
  put32(2, 54 + data);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<uint32_t>(width));
  put32(22, static_cast<uint32_t>(height));
  put16(26, 1);
  put16(28, static_cast<uint32_t>(bits_per_pixel));
  put32(34, data);
  return h;
}

std::string encode_bmp(ArgbView image, int bits_per_pixel) {
  if (!image.pixels || image.width < 1 || image.height < 1) return {};
  // Any depth other than 32 is written as 24 bits.
  const int bytes = bits_per_pixel == 32 ? 4 : 3;
  const size_t stride = bmp_row_bytes(image.width, bytes * 8);
  std::string out = bmp_header(image.width, image.height, bytes * 8);
  const size_t header = out.size();
  // Zero-filled, so row padding bytes stay 0.
  out.resize(header + stride * image.height, '\0');
  copy_pixels(image, {reinterpret_cast<uint8_t*>(out.data() + header), stride, bytes, true});
  return out;
}

}  // namespace vx::codec
