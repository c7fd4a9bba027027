// Shared pieces of the codecs: the row writer into a PixelDestination, and
// each format's entry points, which the table in image_formats.cpp lists.
#pragma once
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "codec/image_codec.h"
#include "codec/little_endian.h"

namespace vx::codec {

// Whether [at, at + n) lies inside the buffer, without overflow.
inline bool has_bytes(std::string_view b, uint64_t at, uint64_t n) {
  return at <= b.size() && n <= b.size() - at;
}

inline uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// Writes one decoded row (top row y = 0) of ARGB words into the destination.
inline void store_row(const PixelDestination& to, int y, int height, const uint32_t* row, int width) {
  size_t line = to.bottom_up ? static_cast<size_t>(height - 1 - y) : static_cast<size_t>(y);
  uint8_t* out = to.data + line * to.stride;
  if (to.bytes_per_pixel == 4 && !to.rgba) {
    std::memcpy(out, row, static_cast<size_t>(width) * 4);
    return;
  }
  if (to.bytes_per_pixel == 4) {
    for (int x = 0; x < width; ++x, out += 4) {
      const uint32_t p = row[x];
      const uint32_t swapped = (p & 0xFF00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
      std::memcpy(out, &swapped, 4);
    }
    return;
  }
  for (int x = 0; x < width; ++x) {
    uint32_t p = row[x];
    out[0] = static_cast<uint8_t>(p);
    out[1] = static_cast<uint8_t>(p >> 8);
    out[2] = static_cast<uint8_t>(p >> 16);
    out += 3;
  }
}

// Device-independent bitmap layout, shared by BMP files and ICO entries.
struct Dib {
  int width = 0;
  int height = 0;        // absolute
  bool top_down = false;
  int bits = 0;
  uint32_t compression = 0;
  uint32_t masks[4] = {};  // red, green, blue, alpha (16 and 32 bits)
  size_t palette_at = 0;   // offset of the palette in the buffer
  int palette_entry = 4;   // bytes per palette entry (3 for the old core header)
  int palette_size = 0;
  size_t pixels_at = 0;
  bool alpha_from_pixels = false;  // 32-bit without alpha mask: alpha bytes count when not all 0
};

// Reads the DIB header at `header_at`. `pixels_at` is the pixel offset a file
// header gives, or nullopt to take the data right after header and palette
// (ICO entries). `height_divisor` is 2 for ICO entries (XOR and AND rows).
std::optional<Dib> read_dib(std::string_view b, size_t header_at, std::optional<size_t> pixels_at,
                            int height_divisor);
// Whether the alpha of a decoded DIB is meaningful.
bool dib_has_alpha(std::string_view b, const Dib& dib);
bool decode_dib(std::string_view b, const Dib& dib, bool use_alpha, const PixelDestination& to);

std::optional<ImageInfo> bmp_info(std::string_view b);
bool bmp_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to);

std::optional<ImageInfo> tga_info(std::string_view b);
bool tga_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to);

bool ico_signature(std::string_view b);
std::optional<ImageInfo> ico_info(std::string_view b);
bool ico_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to);

bool png_signature(std::string_view b);
std::optional<ImageInfo> png_info(std::string_view b);
bool png_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to);

bool jpeg_signature(std::string_view b);
std::optional<ImageInfo> jpeg_info(std::string_view b);
bool jpeg_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to);

bool gif_signature(std::string_view b);
std::optional<ImageInfo> gif_info(std::string_view b);
bool gif_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to);

}  // namespace vx::codec
