#include "engine/texture_image.h"

#include <algorithm>
#include <cstring>

#include "codec/image_codec.h"
#include "codec/image_headers.h"

namespace vx::engine {
namespace {

// A texture in the layout of a bottom-up BMP: 4-byte pixels with alpha,
// otherwise 3-byte pixels in rows padded to 4 bytes. Its bytes are not yet
// written (nor are those of rgba_layout).
TextureImage bmp_layout(int width, int height, bool alpha) {
  TextureImage t;
  t.format = alpha ? kGlBgra : kGlBgr;
  t.internal_format = alpha ? 4 : 3;
  t.width = width;
  t.height = height;
  t.pixels.resize(codec::bmp_row_bytes(width, alpha ? 32 : 24) * height);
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

codec::PixelDestination destination_of(TextureImage& t) {
  const int bytes = t.format == kGlBgr ? 3 : 4;
  return {t.pixels.data(), codec::bmp_row_bytes(t.width, bytes * 8), bytes, true, t.format == kGlRgba};
}

// A JPEG or PNG decode that succeeds writes every pixel of every row (a
// truncated JPEG scan decodes as grey), so a layout without row padding
// needs no zeroing first. Row padding and the other decoders keep zeros
// wherever they write nothing; the colour key reads the padding too.
bool decode_writes_every_byte(codec::ImageFormat format, bool keyed) {
  return !keyed && (format == codec::ImageFormat::jpeg || format == codec::ImageFormat::png);
}

// Anything our codecs read (palette BMPs have no alpha, so they come out as
// 24 bits). The colour key works on the bytes of the BMP layout.
std::optional<TextureImage> decoded(std::string_view bytes, uint32_t key) {
  auto info = codec::read_image_info(bytes);
  if (!info) return std::nullopt;
  TextureImage t = key ? bmp_layout(info->width, info->height, info->has_alpha)
                       : rgba_layout(info->width, info->height, info->has_alpha);
  if (!decode_writes_every_byte(info->format, key != 0)) std::fill(t.pixels.begin(), t.pixels.end(), 0);
  if (!codec::decode_image(bytes, *info, destination_of(t))) return std::nullopt;
  if (key) apply_colour_key(t.pixels.data(), t.pixels.size(), key);
  return t;
}

std::optional<TextureImage> bmp_path(std::string_view b, uint32_t key) {
  codec::BmpUpload upload;
  codec::read_bmp_upload(b, upload);
  if (!upload.as_stored) return decoded(b, key);

  const int64_t width = upload.width, height = upload.height;
  if (!codec::image_size_allowed(width, height)) return std::nullopt;

  TextureImage t = bmp_layout(static_cast<int>(width), static_cast<int>(height), upload.bits > 24);
  // The loader takes width x height x 4 bytes from the pixel offset, or what
  // there is; the key works on those bytes. Rows missing from a short file
  // upload as zero bytes.
  const size_t offset = std::min<size_t>(upload.pixels_at, b.size());
  const size_t taken = std::min<size_t>(static_cast<size_t>(width * height * 4), b.size() - offset);
  const size_t size = t.pixels.size();
  t.pixels.resize(std::max(taken, size));
  std::memcpy(t.pixels.data(), b.data() + offset, taken);
  std::fill(t.pixels.begin() + taken, t.pixels.end(), 0);
  if (key) apply_colour_key(t.pixels.data(), taken, key);
  t.pixels.resize(size);
  return t;
}

std::optional<TextureImage> tga_path(std::string_view b, const codec::TgaHeader& h) {
  if (!codec::image_size_allowed(h.width, h.height)) return std::nullopt;
  const size_t size = static_cast<size_t>(h.width) * h.height * h.bits / 8;
  if (b.size() - h.data_at < size) return std::nullopt;
  TextureImage t;
  t.format = h.bits == 24 ? kGlBgr : kGlBgra;
  t.internal_format = h.bits == 24 ? 3 : 4;
  t.width = static_cast<int>(h.width);
  t.height = static_cast<int>(h.height);
  t.alignment = 1;
  // One block copy: assigning from the file's char iterators goes byte by byte.
  t.pixels.resize(size);
  std::memcpy(t.pixels.data(), b.data() + h.data_at, size);
  return t;
}

}  // namespace

std::optional<TextureImage> texture_image(std::string_view bytes, uint32_t colour_key) {
  if (bytes.size() < 2) return std::nullopt;
  if (codec::starts_as_bmp(bytes)) return bmp_path(bytes, colour_key);
  // Other TGA layouts and depths go to the TGA decoder.
  codec::TgaHeader tga;
  if (codec::read_tga_header(bytes, tga) && codec::tga_uploads_as_stored(tga)) return tga_path(bytes, tga);
  return decoded(bytes, colour_key);
}

TextureImage texture_image(codec::ArgbView pixels, bool alpha) {
  TextureImage t = rgba_layout(pixels.width, pixels.height, alpha);
  codec::copy_pixels(pixels, destination_of(t));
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
  std::string bmp = codec::bmp_header(width, height, 24);
  if (codec::image_size_allowed(width, height)) bmp.append(static_cast<size_t>(width) * height * 4, '\xFF');
  return bmp;
}

}  // namespace vx::engine
