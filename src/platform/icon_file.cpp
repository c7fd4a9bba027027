/*
 * Decodes an icon file into ARGB pixels. best_icon_entry picks the directory entry with the most
 * bits per pixel and then the greatest width. decode_icon checks that the entry's data lies within
 * the buffer. Data that starts with the PNG signature goes to libspng and is repacked from RGBA;
 * any other data is read as a DIB. Both paths cap each side at kMaxIconSide and give nullopt for
 * malformed or unsupported input.
 */
#include "platform/icon_file.h"

#include <spng.h>

#include <cstring>

namespace vx {
namespace {

constexpr int kMaxIconSide = 1024;

// Little-endian reads with no bounds check; callers make sure the bytes exist.
uint32_t u16(std::string_view b, size_t at) {
  return static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8);
}

uint32_t u32(std::string_view b, size_t at) {
  return u16(b, at) | (u16(b, at + 2) << 16);
}

// The count is stored at bytes 4..5 of the 6-byte header; a shorter buffer has no entries.
size_t entry_count(std::string_view b) { return b.size() < 6 ? 0 : u16(b, 4); }

// Entries are 16 bytes each after the header, so entry 2 starts at 38.
size_t entry_at(size_t i) { return 6 + 16 * i; }

std::optional<IconImage> decode_png(std::string_view data) {
  spng_ctx* ctx = spng_ctx_new(0);
  if (!ctx) return std::nullopt;
  std::optional<IconImage> icon;
  spng_ihdr ihdr{};
  size_t size = 0;
  if (spng_set_image_limits(ctx, kMaxIconSide, kMaxIconSide) == 0 &&
      spng_set_png_buffer(ctx, data.data(), data.size()) == 0 && spng_get_ihdr(ctx, &ihdr) == 0 &&
      spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
    std::vector<uint8_t> rgba(size);
    // SPNG_DECODE_TRNS turns a tRNS chunk into alpha, so palette and grey images get transparency
    // too.
    if (spng_decode_image(ctx, rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0) {
      IconImage image{static_cast<int>(ihdr.width), static_cast<int>(ihdr.height), {}};
      image.argb.resize(size / 4);
      for (size_t i = 0; i < image.argb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // The bytes 10 20 30 FF become 0xFF102030.
        image.argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
      }
      icon = std::move(image);
    }
  }
  spng_ctx_free(ctx);
  return icon;
}

// A DIB as icons store it: BITMAPINFOHEADER with the height doubled, the
// palette, the colour rows and the 1-bit AND mask, both bottom-up.
std::optional<IconImage> decode_dib(std::string_view d) {
  if (d.size() < 40) return std::nullopt;
  const uint32_t header_size = u32(d, 0);
  const auto width = static_cast<int32_t>(u32(d, 4));
  const auto double_height = static_cast<int32_t>(u32(d, 8));
  const uint32_t bits = u16(d, 14);
  const uint32_t compression = u32(d, 16);
  const uint32_t colours_used = u32(d, 32);
  // The stored height counts the colour rows and the mask together, so 64 means 32 rows.
  const int height = double_height / 2;
  if (header_size < 40 || header_size > d.size() || compression != 0) return std::nullopt;
  if (width <= 0 || height <= 0 || width > kMaxIconSide || height > kMaxIconSide) return std::nullopt;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;

  // With colours_used 0, a 4-bit image has 16 palette entries.
  const size_t palette_entries = bits <= 8 ? (colours_used ? colours_used : (1u << bits)) : 0;
  if (palette_entries > 256) return std::nullopt;
  const size_t palette_at = header_size;
  const size_t colour_at = palette_at + palette_entries * 4;
  // Rows are padded to 4 bytes: a width of 10 at 4 bits is 40 bits, which gives 8 bytes.
  const size_t colour_stride = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
  const size_t mask_at = colour_at + colour_stride * height;
  const size_t mask_stride = ((static_cast<size_t>(width) + 31) / 32) * 4;
  if (mask_at > d.size()) return std::nullopt;
  // A truncated mask is tolerated; every pixel then counts as opaque.
  const bool has_mask = mask_at + mask_stride * height <= d.size();

  IconImage icon{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
  bool any_alpha = false;
  for (int y = 0; y < height; ++y) {
    const size_t row = colour_at + colour_stride * (height - 1 - y);
    for (int x = 0; x < width; ++x) {
      uint32_t pixel = 0;
      if (bits == 32 || bits == 24) {
        const size_t at = row + static_cast<size_t>(x) * (bits / 8);
        // Pixels are stored as B, G, R(, A) in little-endian order, so these reads give
        // 0x00RRGGBB, with alpha in the top byte at 32 bits.
        pixel = (u16(d, at) | (static_cast<uint32_t>(static_cast<uint8_t>(d[at + 2])) << 16));
        if (bits == 32) pixel |= static_cast<uint32_t>(static_cast<uint8_t>(d[at + 3])) << 24;
      } else {
        const size_t bit = static_cast<size_t>(x) * bits;
        const auto byte = static_cast<uint8_t>(d[row + bit / 8]);
        // The leftmost pixel sits in the high bits. At 4 bits, x = 1 gives bit 4 and a shift of 0,
        // which selects the low nibble. An index past the palette leaves the pixel 0.
        const size_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        if (index < palette_entries) pixel = u32(d, palette_at + index * 4) & 0xFFFFFF;
      }
      // A 32-bit image whose alpha is all zero counts as having no alpha, so the mask decides.
      any_alpha = any_alpha || (pixel >> 24) != 0;
      icon.argb[static_cast<size_t>(y) * width + x] = pixel;
    }
  }
  // Without an alpha channel of its own, the AND mask says what is transparent.
  if (!any_alpha) {
    for (int y = 0; y < height; ++y) {
      const size_t row = mask_at + mask_stride * (height - 1 - y);
      for (int x = 0; x < width; ++x) {
        // A set mask bit means the pixel is transparent.
        const bool transparent = has_mask && ((static_cast<uint8_t>(d[row + x / 8]) >> (7 - x % 8)) & 1);
        if (!transparent) icon.argb[static_cast<size_t>(y) * width + x] |= 0xFF000000u;
      }
    }
  }
  return icon;
}

}  // namespace

int best_icon_entry(std::string_view b) {
  const size_t count = entry_count(b);
  int best = -1;
  int best_bits = 0;
  int best_width = 0;
  // The scan stops at the stated count or at the end of the buffer, whichever comes first.
  for (size_t i = 0; i < count && entry_at(i) + 16 <= b.size(); ++i) {
    const size_t at = entry_at(i);
    const int width = static_cast<uint8_t>(b[at]);
    const int bits = static_cast<int16_t>(u16(b, at + 6));
    // best_bits starts at 0, so entries with 0 or negative bit counts are never chosen; if all
    // are, the result is -1. On a full tie, the earlier entry stays.
    if (bits > best_bits) {
      best = static_cast<int>(i), best_bits = bits, best_width = width;
    } else if (bits == best_bits && width > best_width) {
      best = static_cast<int>(i), best_width = width;
    }
  }
  return best;
}

std::optional<IconImage> decode_icon(std::string_view b) {
  const int best = best_icon_entry(b);
  if (best < 0) return std::nullopt;
  const size_t at = entry_at(static_cast<size_t>(best));
  const size_t size = u32(b, at + 8);
  const size_t offset = u32(b, at + 12);
  // Comparing size with the bytes left after offset avoids overflowing offset + size.
  if (offset > b.size() || size > b.size() - offset) return std::nullopt;
  const std::string_view data = b.substr(offset, size);
  static constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
  if (data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0) return decode_png(data);
  return decode_dib(data);
}

}  // namespace vx
