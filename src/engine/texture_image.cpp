#include "engine/texture_image.h"

#include <algorithm>
#include <cstring>

#include "platform/image_codec.h"
#include "platform/little_endian.h"

namespace vx::engine {
namespace {

constexpr std::string_view kTgaSignature("\0\0\2\0\0\0\0\0\0\0\0\0", 12);

// A texture in the layout of a bottom-up BMP: 4-byte pixels with alpha,
// otherwise 3-byte pixels in rows padded to 4 bytes. Its bytes are not yet
// written (nor are those of rgba_layout).
TextureImage bmp_layout(int width, int height, bool alpha) {
  TextureImage t;
  t.format = alpha ? kGlBgra : kGlBgr;
  t.internal_format = alpha ? 4 : 3;
  t.width = width;
  t.height = height;
  t.pixels.resize(bmp_row_bytes(width, alpha ? 32 : 24) * height);
  return t;
}

// The same texture as R, G, B, A bytes, bottom row first.
TextureImage rgba_layout(int width, int height, bool alpha) {
  TextureImage t;
  t.format = kGlRgba;
  t.internal_format = alpha ? 4 : 3;
  t.width = width;
  t.height = height;
  t.pixels.resize(static_cast<size_t>(width) * 4 * height);
  return t;
}

PixelDestination destination_of(TextureImage& t) {
  const int bytes = t.format == kGlBgr ? 3 : 4;
  return {t.pixels.data(), bmp_row_bytes(t.width, bytes * 8), bytes, true, t.format == kGlRgba};
}

// A JPEG or PNG decode that succeeds writes every pixel of every row (a
// truncated JPEG scan decodes as grey), so a layout without row padding
// needs no zeroing first. Row padding and the other decoders keep zeros
// wherever they write nothing; the colour key reads the padding too.
bool decode_writes_every_byte(ImageFormat format, bool keyed) {
  return !keyed && (format == ImageFormat::jpeg || format == ImageFormat::png);
}

// Anything our codecs read (palette BMPs have no alpha, so they come out as
// 24 bits). The colour key works on the bytes of the BMP layout.
std::optional<TextureImage> decoded(std::string_view bytes, uint32_t key) {
  auto info = read_image_info(bytes);
  if (!info) return std::nullopt;
  TextureImage t = key ? bmp_layout(info->width, info->height, info->has_alpha)
                       : rgba_layout(info->width, info->height, info->has_alpha);
  if (!decode_writes_every_byte(info->format, key != 0)) std::fill(t.pixels.begin(), t.pixels.end(), 0);
  if (!decode_image(bytes, *info, destination_of(t))) return std::nullopt;
  if (key) apply_colour_key(t.pixels.data(), t.pixels.size(), key);
  return t;
}

// 24- and 32-bit BMP data that is already in GL's B, G, R(, A) order.
bool raw_bmp(std::string_view b, uint32_t bits) {
  if (bits != 24 && bits != 32) return false;
  const uint32_t compression = b.size() >= 34 ? read_le32(b, 30) : 0;
  if (compression == 0) return true;
  // Bit fields with the usual masks lay their bytes out the same way.
  const bool bit_fields = compression == 3 || compression == 6;
  return bits == 32 && bit_fields && b.size() >= 66 && read_le32(b, 54) == 0xFF0000 &&
         read_le32(b, 58) == 0xFF00 && read_le32(b, 62) == 0xFF;
}

std::optional<TextureImage> bmp_path(std::string_view b, uint32_t key) {
  if (b.size() < 30) return std::nullopt;
  const uint32_t bits = static_cast<uint8_t>(b[28]);
  if (!raw_bmp(b, bits)) return decoded(b, key);

  const int64_t width = static_cast<int32_t>(read_le32(b, 18));
  const int64_t signed_height = static_cast<int32_t>(read_le32(b, 22));
  const int64_t height = signed_height < 0 ? -signed_height : signed_height;  // top-down: rows in file order
  if (!image_size_allowed(width, height)) return std::nullopt;

  TextureImage t = bmp_layout(static_cast<int>(width), static_cast<int>(height), bits > 24);
  // The loader takes width x height x 4 bytes from the pixel offset, or what
  // there is; the key works on those bytes. Rows missing from a short file
  // upload as zero bytes.
  const size_t offset = std::min<size_t>(read_le32(b, 10), b.size());
  const size_t taken = std::min<size_t>(static_cast<size_t>(width * height * 4), b.size() - offset);
  const size_t size = t.pixels.size();
  t.pixels.resize(std::max(taken, size));
  std::memcpy(t.pixels.data(), b.data() + offset, taken);
  std::fill(t.pixels.begin() + taken, t.pixels.end(), 0);
  if (key) apply_colour_key(t.pixels.data(), taken, key);
  t.pixels.resize(size);
  return t;
}

std::optional<TextureImage> tga_path(std::string_view b) {
  const uint32_t width = read_le16(b, 12), height = read_le16(b, 14), bits = static_cast<uint8_t>(b[16]);
  if (!image_size_allowed(width, height)) return std::nullopt;
  const size_t size = static_cast<size_t>(width) * height * bits / 8;
  if (b.size() - 18 < size) return std::nullopt;
  TextureImage t;
  t.format = bits == 24 ? kGlBgr : kGlBgra;
  t.internal_format = bits == 24 ? 3 : 4;
  t.width = static_cast<int>(width);
  t.height = static_cast<int>(height);
  t.alignment = 1;
  t.pixels.assign(b.begin() + 18, b.begin() + 18 + size);
  return t;
}

}  // namespace

std::optional<TextureImage> texture_image(std::string_view bytes, uint32_t colour_key) {
  if (bytes.size() < 2) return std::nullopt;
  if (bytes[0] == 'B' && bytes[1] == 'M') return bmp_path(bytes, colour_key);
  if (bytes.size() >= 18 && bytes.substr(0, 12) == kTgaSignature) {
    const uint32_t bits = static_cast<uint8_t>(bytes[16]);
    // Other depths would need more bytes than the file holds as 32 bits;
    // the TGA decoder reads them properly instead.
    if (bits == 24 || bits == 32) return tga_path(bytes);
  }
  return decoded(bytes, colour_key);
}

TextureImage texture_image(ArgbView pixels, bool alpha) {
  TextureImage t = rgba_layout(pixels.width, pixels.height, alpha);
  copy_pixels(pixels, destination_of(t));
  return t;
}

void apply_colour_key(uint8_t* bytes, size_t length, uint32_t key) {
  const size_t words = length / 4;
  for (size_t i = 0; i < words; ++i) {
    uint8_t* w = bytes + 4 * i;
    const uint32_t value = w[0] | w[1] << 8 | w[2] << 16 | static_cast<uint32_t>(w[3]) << 24;
    if (value == key) std::memset(w, 0, 4);
  }
  std::memset(bytes + 4 * words, 0, length - 4 * words);
}

std::string blank_bmp(int width, int height) {
  std::string bmp = bmp_header(width, height, 24);
  if (image_size_allowed(width, height)) bmp.append(static_cast<size_t>(width) * height * 4, '\xFF');
  return bmp;
}

}  // namespace vx::engine
