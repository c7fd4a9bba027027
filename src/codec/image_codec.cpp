#include "codec/image_codec.h"

#include "codec/codec_internal.h"
#include "codec/image_headers.h"

namespace vx::codec {

bool image_size_allowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

std::optional<ImageInfo> read_image_info(std::string_view b) {
  // Formats with a signature first; TGA has none and comes last.
  if (b.size() < 2) return std::nullopt;
  if (codec::starts_as_bmp(b)) return codec::bmp_info(b);
  if (auto png = codec::png_info(b)) return png;
  if (auto jpeg = codec::jpeg_info(b)) return jpeg;
  if (auto gif = codec::gif_info(b)) return gif;
  if (auto ico = codec::ico_info(b)) return ico;
  return codec::tga_info(b);
}

bool decode_image(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  switch (info.format) {
    case ImageFormat::bmp: return codec::bmp_decode(b, info, to);
    case ImageFormat::tga: return codec::tga_decode(b, info, to);
    case ImageFormat::ico: return codec::ico_decode(b, info, to);
    case ImageFormat::png: return codec::png_decode(b, info, to);
    case ImageFormat::jpeg: return codec::jpeg_decode(b, info, to);
    case ImageFormat::gif: return codec::gif_decode(b, info, to);
    case ImageFormat::none: break;
  }
  return false;
}

std::optional<ArgbImage> decode_argb(std::string_view b) {
  auto info = read_image_info(b);
  if (!info) return std::nullopt;
  ArgbImage image{*info, std::vector<uint32_t>(static_cast<size_t>(info->width) * info->height)};
  PixelDestination to{reinterpret_cast<uint8_t*>(image.pixels.data()), static_cast<size_t>(info->width) * 4, 4,
                      false};
  if (!decode_image(b, *info, to)) return std::nullopt;
  return image;
}

void copy_pixels(ArgbView from, const PixelDestination& to) {
  for (int y = 0; y < from.height; ++y)
    codec::store_row(to, y, from.height, from.pixels + static_cast<size_t>(y) * from.width, from.width);
}

}  // namespace vx::codec
