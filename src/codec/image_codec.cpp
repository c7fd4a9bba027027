/*
 * Size limits and the ARGB entry points. These read the header, allocate an image of that size and
 * let decode_image fill it as 4-byte pixels, top row first.
 */
#include "codec/image_codec.h"

#include "codec/codec_internal.h"

namespace vx::codec {

bool image_size_allowed(int64_t width, int64_t height) {
  // The product is taken in 64 bits, so 32768 x 32768 (2^30) cannot overflow and is refused by the
  // 2^26 pixel limit.
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

std::optional<ArgbPixels> decode_argb(std::string_view b, const ImageInfo& info) {
  ArgbPixels image(info.width, info.height);
  PixelDestination to{reinterpret_cast<uint8_t*>(image.pixels.data()), static_cast<size_t>(image.width) * 4, 4,
                      false};
  // An image that comes out empty is refused before decode_image is called.
  if (image.empty() || !decode_image(b, info, to)) return std::nullopt;
  return image;
}

std::optional<ArgbPixels> decode_argb(std::string_view b) {
  auto info = read_image_info(b);
  return info ? decode_argb(b, *info) : std::nullopt;
}

void copy_pixels(ArgbView from, const PixelDestination& to) {
  for (int y = 0; y < from.height; ++y)
    codec::store_row(to, y, from.height, from.pixels + static_cast<size_t>(y) * from.width, from.width);
}

}  // namespace vx::codec
