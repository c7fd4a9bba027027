#include "codec/image_codec.h"

#include "codec/codec_internal.h"
#include "codec/image_formats.h"

namespace vx::codec {

bool image_size_allowed(int64_t width, int64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

std::optional<ImageInfo> read_image_info(std::string_view b) {
  if (b.size() < 2) return std::nullopt;
  for (const ImageFormatEntry& f : image_formats()) {
    if (f.signature && !f.signature(b)) continue;
    if (auto info = f.info(b)) return info;
  }
  return std::nullopt;
}

bool decode_image(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  const ImageFormatEntry* f = image_format(info.format);
  return f && f->decode(b, info, to);
}

std::optional<ArgbPixels> decode_argb(std::string_view b, const ImageInfo& info) {
  ArgbPixels image(info.width, info.height);
  PixelDestination to{reinterpret_cast<uint8_t*>(image.pixels.data()), static_cast<size_t>(image.width) * 4, 4,
                      false};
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
