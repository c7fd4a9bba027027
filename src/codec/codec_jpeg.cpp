// JPEG through TurboJPEG: decoded straight into the destination layout
// (3 or 4 bytes a pixel, alpha 255, either row order); CMYK images are
// converted here. Recoverable damage (a truncated scan) decodes what is there,
// as image viewers do.
#include <turbojpeg.h>

#include <memory>
#include <vector>

#include "codec/codec_internal.h"

namespace vx::codec {
namespace {

struct HandleDeleter {
  void operator()(void* h) const { tjDestroy(h); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

const unsigned char* data_of(std::string_view b) { return reinterpret_cast<const unsigned char*>(b.data()); }

// Success, or a warning only (the image is complete but may show damage).
bool decoded(tjhandle h, int result) { return result == 0 || tjGetErrorCode(h) == TJERR_WARNING; }

bool decode_cmyk(tjhandle h, std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  const int w = info.width, height = info.height;
  std::vector<uint8_t> cmyk(static_cast<size_t>(w) * height * 4);
  if (!decoded(h, tjDecompress2(h, data_of(b), b.size(), cmyk.data(), w, w * 4, height, TJPF_CMYK, 0)))
    return false;
  // Adobe writes CMYK inverted: each stored value is 255 minus the ink.
  std::vector<uint32_t> row(w);
  for (int y = 0; y < height; ++y) {
    const uint8_t* p = &cmyk[static_cast<size_t>(y) * w * 4];
    for (int x = 0; x < w; ++x, p += 4) {
      uint32_t k = p[3];
      row[x] = argb(255, p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
    }
    store_row(to, y, height, row.data(), w);
  }
  return true;
}

}  // namespace

// The start-of-image marker and the first byte of the next marker.
bool jpeg_signature(std::string_view b) {
  return b.size() >= 3 && read_le8(b, 0) == 0xFF && read_le8(b, 1) == 0xD8 && read_le8(b, 2) == 0xFF;
}

std::optional<ImageInfo> jpeg_info(std::string_view b) {
  if (!jpeg_signature(b)) return std::nullopt;
  Handle h(tjInitDecompress());
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (!h || tjDecompressHeader3(h.get(), data_of(b), b.size(), &width, &height, &subsampling, &colourspace))
    return std::nullopt;
  if (!image_size_allowed(width, height)) return std::nullopt;
  int bits = colourspace == TJCS_GRAY ? 8 : colourspace == TJCS_CMYK || colourspace == TJCS_YCCK ? 32 : 24;
  return ImageInfo{ImageFormat::jpeg, width, height, bits, false};
}

bool jpeg_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  Handle h(tjInitDecompress());
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (!h || tjDecompressHeader3(h.get(), data_of(b), b.size(), &width, &height, &subsampling, &colourspace) ||
      width != info.width || height != info.height)
    return false;
  if (colourspace == TJCS_CMYK || colourspace == TJCS_YCCK) return decode_cmyk(h.get(), b, info, to);
  const int format = to.bytes_per_pixel == 3 ? TJPF_BGR : to.rgba ? TJPF_RGBA : TJPF_BGRA;
  const int flags = to.bottom_up ? TJFLAG_BOTTOMUP : 0;
  return decoded(h.get(), tjDecompress2(h.get(), data_of(b), b.size(), to.data, width,
                                        static_cast<int>(to.stride), height, format, flags));
}

}  // namespace vx::codec

namespace vx::codec {

std::string encode_jpeg(ArgbView image, int quality) {
  if (!image.pixels || image.width < 1 || image.height < 1) return {};
  std::unique_ptr<void, codec::HandleDeleter> h(tjInitCompress());
  if (!h) return {};
  unsigned char* buffer = nullptr;
  unsigned long length = 0;
  const auto* pixels = reinterpret_cast<const unsigned char*>(image.pixels);
  if (tjCompress2(h.get(), pixels, image.width, image.width * 4, image.height, TJPF_BGRA, &buffer, &length,
                  TJSAMP_420, quality, 0)) {
    tjFree(buffer);
    return {};
  }
  std::string out(reinterpret_cast<const char*>(buffer), length);
  tjFree(buffer);
  return out;
}

}  // namespace vx::codec
