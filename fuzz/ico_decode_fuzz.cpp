// libFuzzer target: any bytes through the ICO decoder, into both pixel layouts.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "codec/codec_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto info = vx::codec::ico_info(bytes)) {
    const size_t stride = vx::codec::bmp_row_bytes(info->width, 24);
    // Both buffers are sized from the header's width and height, so each decode has exactly the
    // rows the info promises; a 3-pixel-wide image gets 12-byte ARGB rows.
    std::vector<uint8_t> argb(static_cast<size_t>(info->width) * 4 * info->height);
    std::vector<uint8_t> bgr(stride * info->height);
    // The same info is decoded twice, as tight 4-byte pixels and as 3-byte pixels on the BMP row
    // stride; results are ignored, so only a crash or trap counts.
    vx::codec::ico_decode(bytes, *info, {argb.data(), static_cast<size_t>(info->width) * 4, 4, false});
    vx::codec::ico_decode(bytes, *info, {bgr.data(), stride, 3, true});
  }
  return 0;
}
