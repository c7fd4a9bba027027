// Image codecs behind one interface: BMP, TGA and ICO of our own, PNG
// through libspng, JPEG through TurboJPEG and GIF (first frame) through
// giflib. Everything decodes from memory. Decoded pixels are 32-bit ARGB
// words (blue in bits 0-7, alpha in bits 24-31; in memory the bytes are
// B, G, R, A) unless a caller asks for 3-byte B, G, R pixels.
//
// Every decoder checks its input against the buffer it was given: damaged
// or truncated data fails, it never reads outside the buffer, and sizes
// beyond the limits below are refused before anything is allocated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "codec/argb_pixels.h"

namespace vx::codec {

enum class ImageFormat : uint8_t { none, bmp, tga, ico, png, jpeg, gif };

inline constexpr int kMaxImageSide = 32768;
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 26;  // 256 MiB as ARGB
// The largest image file read: the largest image stored uncompressed at 32
// bits, with room for headers, palettes and ancillary data.
inline constexpr int64_t kMaxImageFileBytes = kMaxImagePixels * 4 + (int64_t{16} << 20);

// Whether a width and height are within the limits (both at least 1).
bool image_size_allowed(int64_t width, int64_t height);

// What a file holds, read from its header.
struct ImageInfo {
  ImageFormat format = ImageFormat::none;
  int width = 0;
  int height = 0;
  int bits_per_pixel = 0;  // of the source: 1, 4, 8 (palette or grey), 16, 24, 32...
  bool has_alpha = false;  // the decoded pixels carry alpha; otherwise every alpha is 255
};

// Where decoded pixels go: `height` rows of `stride` bytes, the image's top
// row first unless bottom_up; pixels of 4 bytes (B, G, R, A, or R, G, B, A
// when rgba) or 3 (B, G, R).
struct PixelDestination {
  uint8_t* data = nullptr;
  size_t stride = 0;
  int bytes_per_pixel = 4;
  bool bottom_up = false;
  bool rgba = false;
};

// The header of any supported format, tried in the order of the table in
// image_formats.h; nullopt when the bytes are none of
// them or the header is damaged or out of limits.
std::optional<ImageInfo> read_image_info(std::string_view bytes);

// Decodes the image `info` describes (from read_image_info on the same
// bytes) into `to`, which must hold info.height rows. False on damaged data;
// `to` may then be partly written.
bool decode_image(std::string_view bytes, const ImageInfo& info, const PixelDestination& to);

// Decodes the image `info` describes (from read_image_info on the same
// bytes) into ARGB pixels; nullopt on damaged data.
std::optional<ArgbPixels> decode_argb(std::string_view bytes, const ImageInfo& info);
// The same for bytes of any supported format.
std::optional<ArgbPixels> decode_argb(std::string_view bytes);

// Writes the pixels into the destination layout.
void copy_pixels(ArgbView from, const PixelDestination& to);

// Bottom-up BMP with the 54-byte header, 24 bits (B, G, R, rows padded to 4
// bytes) or 32 bits (B, G, R, A: alpha kept). Empty for an empty view.
std::string encode_bmp(ArgbView image, int bits_per_pixel);
// PNG, 8 bits a channel, RGBA when `alpha` else RGB. Empty on failure.
std::string encode_png(ArgbView image, bool alpha);
// Baseline JPEG, 4:2:0, at `quality` (1-100). Empty on failure.
std::string encode_jpeg(ArgbView image, int quality);
// GIF of one frame with a palette of at most 256 colours made for the
// image; pixels with alpha below 128 become the transparent colour when
// `alpha`. Empty on failure.
std::string encode_gif(ArgbView image, bool alpha);

// The 54-byte header of a bottom-up BMP without palette (file header and
// 40-byte info header; resolutions and colour counts 0) for width x height
// at 24 or 32 bits; the size fields count the rows padded to 4 bytes.
std::string bmp_header(int width, int height, int bits_per_pixel);

// Bytes of one BMP row: width x bits rounded up to a multiple of 4 bytes.
inline size_t bmp_row_bytes(int64_t width, int bits_per_pixel) {
  return static_cast<size_t>(((width * bits_per_pixel + 31) / 32) * 4);
}

}  // namespace vx::codec
