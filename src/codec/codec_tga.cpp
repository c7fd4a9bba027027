// TGA: colour-mapped (8-bit indices), true-colour (15, 16, 24, 32 bits) and
// grey (8 bits) images, uncompressed or run-length encoded, any origin.
#include <vector>

#include "codec/codec_internal.h"
#include "codec/image_headers.h"

namespace vx::codec {
namespace {

// Header facts that read_tga checks and fills once, and that tga_info and tga_decode both start
// from; the low three bits of `type` give the kind, and bit 8 marks run-length data.
struct Tga {
  int type = 0;         // 1 colour-mapped, 2 true-colour, 3 grey; +8 when RLE
  int width = 0, height = 0;
  int bits = 0;         // bits per stored pixel
  int map_first = 0, map_length = 0, map_bits = 0;
  size_t map_at = 0, data_at = 0;
  bool top_down = false, right_to_left = false;
  bool alpha_bit = false;  // 15/16-bit pixels use their top bit as alpha
};

// Rounds up to whole bytes: 15 or 16 bits give 2, 24 gives 3.
int bytes_of(int bits) { return (bits + 7) / 8; }

std::optional<Tga> read_tga(std::string_view b) {
  codec::TgaHeader h;
  if (!codec::read_tga_header(b, h)) return std::nullopt;
  Tga t;
  const uint32_t map_type = h.map_type, descriptor = h.descriptor;
  t.type = static_cast<int>(h.type);
  t.map_first = static_cast<int>(h.map_first);
  t.map_length = static_cast<int>(h.map_length);
  t.map_bits = static_cast<int>(h.map_bits);
  t.width = static_cast<int>(h.width);
  t.height = static_cast<int>(h.height);
  t.bits = static_cast<int>(h.bits);
  // The descriptor's 0x20 bit means the first stored row is the top, and 0x10 means each row runs
  // right to left; any nonzero count in the low four bits turns on the 16-bit alpha bit.
  t.top_down = descriptor & 0x20;
  t.right_to_left = descriptor & 0x10;
  t.alpha_bit = (descriptor & 0x0F) != 0;

  const int base = t.type & 7;
  // Only types 1, 2, 3, 9, 10 and 11 pass, and the two top descriptor bits must be clear.
  if (map_type > 1 || (t.type & ~8) < 1 || (t.type & ~8) > 3 || (descriptor & 0xC0)) return std::nullopt;
  if (!image_size_allowed(t.width, t.height)) return std::nullopt;
  if (base == 1) {
    if (map_type != 1 || t.bits != 8 || t.map_length < 1) return std::nullopt;
    if (t.map_bits != 15 && t.map_bits != 16 && t.map_bits != 24 && t.map_bits != 32) return std::nullopt;
  } else if (base == 2) {
    if (t.bits != 15 && t.bits != 16 && t.bits != 24 && t.bits != 32) return std::nullopt;
  } else if (t.bits != 8) {
    return std::nullopt;
  }
  t.map_at = h.map_at;
  t.data_at = h.data_at;
  // Rejecting this keeps `b.size() - t.data_at` in the run-length check from wrapping below zero.
  if (t.data_at > b.size()) return std::nullopt;
  const uint64_t pixels = static_cast<uint64_t>(t.width) * t.height;
  // Uncompressed data must hold every pixel: 100 by 50 at 24 bits needs 15000 bytes, so the
  // decoder can read it without further checks.
  if (t.type < 8 && !has_bytes(b, t.data_at, pixels * bytes_of(t.bits))) return std::nullopt;
  // A run-length packet (a header byte and at least one pixel) gives at most
  // 128 pixels: data too short for the image fails here, before the pixels
  // are allocated.
  if (t.type >= 8 && (b.size() - t.data_at) / (1 + bytes_of(t.bits)) * 128 < pixels) return std::nullopt;
  return t;
}

// A true-colour value of `bits` bits at `at` as ARGB.
uint32_t colour_at(std::string_view b, size_t at, int bits, bool alpha_bit) {
  // Five-bit channels widen by repeating their top bits (31 gives 255, 16 gives 132). Only 16-bit
  // values use the alpha bit, so 15-bit ones stay opaque. 32-bit B, G, R, A bytes already form an
  // ARGB word.
  switch (bits) {
    case 15:
    case 16: {
      uint32_t p = read_le16(b, at);
      auto scale = [](uint32_t v) { return v << 3 | v >> 2; };
      uint32_t a = alpha_bit && bits == 16 ? (p & 0x8000 ? 255 : 0) : 255;
      return argb(a, scale(p >> 10 & 31), scale(p >> 5 & 31), scale(p & 31));
    }
    case 24:
      return argb(255, read_le8(b, at + 2), read_le8(b, at + 1), read_le8(b, at));
    default:
      return read_le32(b, at);
  }
}

}  // namespace

std::optional<ImageInfo> tga_info(std::string_view b) {
  auto t = read_tga(b);
  if (!t) return std::nullopt;
  const int base = t->type & 7;
  // Colour-mapped images take their alpha from the map entries, and grey never has alpha; the
  // reported bits stay those of the stored pixel.
  const int colour_bits = base == 1 ? t->map_bits : t->bits;
  const bool alpha = base != 3 && (colour_bits == 32 || (colour_bits == 16 && t->alpha_bit));
  return ImageInfo{ImageFormat::tga, t->width, t->height, t->bits, alpha};
}

bool tga_decode(std::string_view b, const ImageInfo&, const PixelDestination& to) {
  auto t = read_tga(b);
  if (!t) return false;
  const int base = t->type & 7;
  const bool rle = t->type & 8;
  const int pixel_bytes = bytes_of(t->bits);

  // The palette becomes ARGB words once, so each index then costs one lookup.
  std::vector<uint32_t> map;
  if (base == 1) {
    map.resize(t->map_length);
    for (int i = 0; i < t->map_length; ++i)
      map[i] = colour_at(b, t->map_at + static_cast<size_t>(i) * bytes_of(t->map_bits), t->map_bits, t->alpha_bit);
  }
  auto pixel = [&](size_t at) -> uint32_t {
    if (base == 3) {
      uint32_t v = read_le8(b, at);
      return argb(255, v, v, v);
    }
    if (base == 1) {
      // Indices count from map_first; those outside the map give opaque black.
      int index = static_cast<int>(read_le8(b, at)) - t->map_first;
      return index >= 0 && index < t->map_length ? map[index] : 0xFF000000u;
    }
    return colour_at(b, at, t->bits, t->alpha_bit);
  };

  const int w = t->width, h = t->height;
  std::vector<uint32_t> row(w);
  size_t at = t->data_at;
  // This run state persists from one row to the next, because a packet may run past the end of a
  // row.
  int run = 0;          // pixels left in the current RLE packet
  bool repeat = false;  // the packet repeats one pixel
  uint32_t repeated = 0;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      uint32_t p;
      if (!rle) {
        p = pixel(at);
        at += pixel_bytes;
      } else {
        if (run == 0) {
          if (!has_bytes(b, at, 1)) return false;
          uint32_t header = read_le8(b, at++);
          // The low seven bits plus one give the count: 0x85 repeats one pixel six times, and 0x05
          // is followed by six stored pixels.
          run = static_cast<int>(header & 0x7F) + 1;
          repeat = header & 0x80;
          if (repeat) {
            if (!has_bytes(b, at, pixel_bytes)) return false;
            repeated = pixel(at);
            at += pixel_bytes;
          }
        }
        if (repeat) {
          p = repeated;
        } else {
          if (!has_bytes(b, at, pixel_bytes)) return false;
          p = pixel(at);
          at += pixel_bytes;
        }
        --run;
      }
      row[t->right_to_left ? w - 1 - c : c] = p;
    }
    // Without the top_down flag, the first stored row is the bottom one, so stored row r becomes
    // row h - 1 - r from the top.
    store_row(to, t->top_down ? r : h - 1 - r, h, row.data(), w);
  }
  return true;
}

}  // namespace vx::codec
