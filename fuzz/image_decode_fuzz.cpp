// libFuzzer target: PNG, JPEG and GIF (and every other format the header
// names) through the codec layer. The first byte picks a signature to put in
// front so each decoder is reached; decoded images go through every encoder
// and back through the decoders.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "codec/image_codec.h"

namespace {

// Decodes into both pixel layouts; the ARGB words when the image is small
// enough to be worth encoding again.
std::vector<uint32_t> decode_both_ways(const std::string& bytes, const vx::codec::ImageInfo& info) {
  // Keep each run quick: images beyond this are decoded no further.
  if (static_cast<int64_t>(info.width) * info.height > (int64_t{1} << 20)) return {};
  std::vector<uint32_t> argb(static_cast<size_t>(info.width) * info.height);
  const bool whole = vx::codec::decode_image(bytes, info, {reinterpret_cast<uint8_t*>(argb.data()), info.width * size_t{4}});
  const size_t stride = vx::codec::bmp_row_bytes(info.width, 24);
  std::vector<uint8_t> bgr(stride * info.height);
  vx::codec::decode_image(bytes, info, {bgr.data(), stride, 3, true});
  return whole ? argb : std::vector<uint32_t>{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const std::string kSignatures[] = {"", "\x89PNG\r\n\x1A\n", "\xFF\xD8\xFF", "GIF89a", "GIF87a"};
  const std::string bytes = kSignatures[data[0] % 5] + std::string(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::optional<vx::codec::ImageInfo> info = vx::codec::read_image_info(bytes);
  if (!info) return 0;
  const std::vector<uint32_t> argb = decode_both_ways(bytes, *info);
  if (argb.empty() || argb.size() > 4096) return 0;

  const vx::codec::ArgbView view{argb.data(), info->width, info->height};
  for (const std::string& encoded : {vx::codec::encode_png(view, true), vx::codec::encode_jpeg(view, 1 + data[0] % 100),
                                     vx::codec::encode_gif(view, true), vx::codec::encode_bmp(view, 32)}) {
    const std::optional<vx::codec::ArgbPixels> again = vx::codec::decode_argb(encoded);
    if (!again || again->width != info->width || again->height != info->height) __builtin_trap();
  }
  return 0;
}
