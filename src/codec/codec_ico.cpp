// ICO and CUR: the entry with the most bits per pixel (then the widest) is
// decoded, either a PNG or a DIB with its AND mask. Icons always decode with
// alpha: the mask, or the alpha bytes of 32-bit entries, make it.
#include <vector>

#include "codec/codec_internal.h"

namespace vx::codec {

// A reserved word 0, then the type: 1 for icons, 2 for cursors.
bool ico_signature(std::string_view b) {
  return b.size() >= 4 && read_le16(b, 0) == 0 && (read_le16(b, 2) == 1 || read_le16(b, 2) == 2);
}

namespace {

struct Entry {
  std::string_view data;
  bool png = false;
  int bits = 0;
  int width = 0;
};

// The entry to decode, or nullopt when the directory or every entry is damaged.
std::optional<Entry> best_entry(std::string_view b) {
  if (b.size() < 6 || !ico_signature(b)) return std::nullopt;
  const uint32_t count = read_le16(b, 4);
  if (count == 0 || !has_bytes(b, 6, 16ull * count)) return std::nullopt;
  std::optional<Entry> best;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = 6 + 16 * i;
    const uint32_t size = read_le32(b, at + 8), offset = read_le32(b, at + 12);
    if (!has_bytes(b, offset, size)) continue;
    Entry e{b.substr(offset, size)};
    e.png = png_signature(e.data);
    if (e.png) {
      auto info = png_info(e.data);
      if (!info) continue;
      e.bits = info->bits_per_pixel, e.width = info->width;
    } else {
      auto dib = read_dib(e.data, 0, std::nullopt, 2);
      if (!dib) continue;
      e.bits = dib->bits, e.width = dib->width;
    }
    if (!best || e.bits > best->bits || (e.bits == best->bits && e.width > best->width)) best = e;
  }
  return best;
}

}  // namespace

std::optional<ImageInfo> ico_info(std::string_view b) {
  auto e = best_entry(b);
  if (!e) return std::nullopt;
  int width = e->width, height;
  if (e->png) {
    height = png_info(e->data)->height;
  } else {
    height = read_dib(e->data, 0, std::nullopt, 2)->height;
  }
  return ImageInfo{ImageFormat::ico, width, height, e->bits, true};
}

bool ico_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  auto e = best_entry(b);
  if (!e) return false;
  if (e->png) {
    auto png = png_info(e->data);
    return png && png_decode(e->data, *png, to);
  }
  auto dib = read_dib(e->data, 0, std::nullopt, 2);
  if (!dib) return false;
  const int w = dib->width, h = dib->height;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
  const bool own_alpha = dib->bits == 32 && dib_has_alpha(e->data, *dib);
  PixelDestination scratch{reinterpret_cast<uint8_t*>(pixels.data()), static_cast<size_t>(w) * 4, 4, false};
  if (!decode_dib(e->data, *dib, own_alpha, scratch)) return false;

  if (!own_alpha) {
    // The AND mask follows the colour rows, bottom row first; a set bit is
    // a transparent pixel. Icons without a mask stay opaque.
    const size_t mask_at = dib->pixels_at + bmp_row_bytes(w, dib->bits) * h;
    const size_t mask_stride = bmp_row_bytes(w, 1);
    if (has_bytes(e->data, mask_at, mask_stride * h)) {
      for (int r = 0; r < h; ++r) {
        uint32_t* row = pixels.data() + static_cast<size_t>(h - 1 - r) * w;
        for (int x = 0; x < w; ++x)
          if (read_le8(e->data, mask_at + r * mask_stride + x / 8) & (0x80 >> (x % 8))) row[x] = 0;
      }
    }
  }
  for (int y = 0; y < h; ++y) store_row(to, y, h, pixels.data() + static_cast<size_t>(y) * w, w);
  return true;
}

}  // namespace vx::codec
