// libFuzzer target: any bytes through the TGA decoder, into both pixel
// layouts, and through the texture loader, whose TGA path reads the pixel bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/texture_image.h"
#include "codec/codec_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto info = vx::codec::tga_info(bytes)) {
    const size_t stride = vx::codec::bmp_row_bytes(info->width, 24);
    std::vector<uint8_t> argb(static_cast<size_t>(info->width) * 4 * info->height);
    std::vector<uint8_t> bgr(stride * info->height);
    vx::codec::tga_decode(bytes, *info, {argb.data(), static_cast<size_t>(info->width) * 4, 4, false});
    vx::codec::tga_decode(bytes, *info, {bgr.data(), stride, 3, true});
  }
  vx::engine::texture_image(bytes, 0xFFFF00FF);
  return 0;
}
