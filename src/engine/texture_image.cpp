#include "engine/texture_image.h"

#include <algorithm>
#include <cstring>

#include "codec/image_codec.h"
#include "codec/image_formats.h"
#include "codec/image_headers.h"

namespace vx::engine {
namespace {

// What the loader reads of a BMP file to choose between uploading its pixel
// bytes as stored and decoding it. A file with a 12-byte core header, or
// shorter than 30 bytes, always decodes. Otherwise it reads the fields where
// the 40-byte info header has them, whatever the header size field says,
// and looks only at the low byte of the bit count; a compression field the
// file does not hold in full counts as none. Pixels upload as stored at 24
// bits without compression, and at 32 bits without compression or as bit
// fields whose three masks, all inside the file, are the usual red
// 0xFF0000, green 0xFF00 and blue 0xFF.
struct BmpUpload {
  bool as_stored = false;  // false: the file goes to the decoder
  int bits = 0;            // 24 or 32 when as_stored
  int64_t width = 0;
  int64_t height = 0;      // made positive: rows upload in file order either way
  uint32_t pixels_at = 0;  // the pixel offset of the file header, unchecked
};

// For a file starting "BM". Fills the caller's BmpUpload: returned in an
// optional, the fields were stored one by one and copied with wide loads
// that stall on those stores.
void read_bmp_upload(std::string_view b, BmpUpload& u) {
  using namespace codec;
  u = BmpUpload();
  constexpr size_t info = kBmpFileHeaderSize;
  // The fields up to the bit count's low byte must be in the file.
  if (b.size() < info + kDibBitsAt + 2 || read_le32(b, info) == kDibCoreHeaderSize) return;
  u.bits = static_cast<uint8_t>(read_le8(b, info + kDibBitsAt));
  if (u.bits != 24 && u.bits != 32) return;
  const uint32_t compression =
      b.size() >= info + kDibCompressionAt + 4 ? read_le32(b, info + kDibCompressionAt) : kBmpRgb;
  if (compression != kBmpRgb) {
    // Bit fields with the usual masks lay their bytes out the same way.
    const bool bit_fields = compression == kBmpBitFields || compression == kBmpAlphaBitFields;
    const size_t masks = info + kDibMasksAt;
    if (u.bits != 32 || !bit_fields || b.size() < masks + 12 || read_le32(b, masks) != 0xFF0000 ||
        read_le32(b, masks + 4) != 0xFF00 || read_le32(b, masks + 8) != 0xFF)
      return;
  }
  u.as_stored = true;
  u.width = static_cast<int32_t>(read_le32(b, info + kDibWidthAt));
  const int64_t height = static_cast<int32_t>(read_le32(b, info + kDibHeightAt));
  u.height = height < 0 ? -height : height;
  u.pixels_at = read_le32(b, kBmpPixelOffsetAt);
}

// Whether a TGA uploads its pixel bytes as stored (in file order, B, G,
// R(, A)): uncompressed true colour at 24 or 32 bits with no image ID, no
// colour map (every colour-map field 0) and origin 0, 0. The descriptor
// (row order, alpha bits) is not looked at.
bool tga_uploads_as_stored(const codec::TgaHeader& h) {
  return h.id_length == 0 && h.map_type == 0 && h.type == 2 && h.map_first == 0 && h.map_length == 0 &&
         h.map_bits == 0 && h.x_origin == 0 && h.y_origin == 0 && (h.bits == 24 || h.bits == 32);
}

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

// A decode that writes every pixel (codec::ImageFormatEntry) needs no
// zeroing first when the layout has no row padding. Row padding and the
// other decoders keep zeros wherever they write nothing; the colour key
// reads the padding too.
bool needs_zeroing(codec::ImageFormat format, bool keyed) {
  const codec::ImageFormatEntry* f = codec::image_format(format);
  return keyed || !f || !f->decode_fills_every_pixel;
}

// Anything our codecs read (palette BMPs have no alpha, so they come out as
// 24 bits). The colour key works on the bytes of the BMP layout.
std::optional<TextureImage> decoded(std::string_view bytes, uint32_t key) {
  auto info = codec::read_image_info(bytes);
  if (!info) return std::nullopt;
  TextureImage t = key ? bmp_layout(info->width, info->height, info->has_alpha)
                       : rgba_layout(info->width, info->height, info->has_alpha);
  if (needs_zeroing(info->format, key != 0)) std::fill(t.pixels.begin(), t.pixels.end(), 0);
  if (!codec::decode_image(bytes, *info, destination_of(t))) return std::nullopt;
  if (key) apply_colour_key(t.pixels.data(), t.pixels.size(), key);
  return t;
}

std::optional<TextureImage> bmp_path(std::string_view b, uint32_t key) {
  BmpUpload upload;
  read_bmp_upload(b, upload);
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
  if (codec::read_tga_header(bytes, tga) && tga_uploads_as_stored(tga)) return tga_path(bytes, tga);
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

std::optional<TextureImage> blank_texture_image(int width, int height) {
  if (!codec::image_size_allowed(width, height)) return std::nullopt;
  TextureImage t = bmp_layout(width, height, false);
  std::fill(t.pixels.begin(), t.pixels.end(), 0xFF);
  return t;
}

}  // namespace vx::engine
