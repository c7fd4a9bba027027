// PNG through libspng: decoded to 8-bit RGBA rows (transparency applied),
// encoded as 8-bit RGB or RGBA.
#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "codec/codec_internal.h"

namespace vx::codec {
namespace {

constexpr size_t kChunkLimit = 64u << 20;  // the largest chunk, and all cached chunks together

struct ContextDeleter {
  void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// Deflate turns one byte into at most 1032 (a 258-byte match in two bits).
constexpr uint64_t kMostInflatedPerByte = 1032;

uint64_t big_endian_u32(std::string_view b, size_t at) {
  return read_le8(b, at) << 24 | read_le8(b, at + 1) << 16 | read_le8(b, at + 2) << 8 | read_le8(b, at + 3);
}

// The compressed image data the file holds: the bytes of its IDAT chunks.
uint64_t compressed_image_bytes(std::string_view b) {
  uint64_t total = 0;
  for (uint64_t at = 8; has_bytes(b, at, 8);) {
    const uint64_t length = std::min<uint64_t>(big_endian_u32(b, at), b.size() - at - 8);
    const std::string_view type = b.substr(static_cast<size_t>(at) + 4, 4);
    if (type == "IDAT") total += length;
    if (type == "IEND") break;
    at += 12 + length;
  }
  return total;
}

// Samples per pixel as stored (a palette index or a grey level is one).
int channels_of(const spng_ihdr& ihdr) {
  switch (ihdr.color_type) {
    case SPNG_COLOR_TYPE_TRUECOLOR: return 3;
    case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: return 2;
    case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: return 4;
    default: return 1;
  }
}

// Whether the compressed data can inflate to the rows the header promises.
// A small file that claims a huge image is refused before its pixels are
// allocated; a file that really holds that much data decodes.
bool holds_enough_data(std::string_view b, const spng_ihdr& ihdr) {
  const int channels = channels_of(ihdr);
  const uint64_t row_bytes = (static_cast<uint64_t>(ihdr.width) * channels * ihdr.bit_depth + 7) / 8;
  return compressed_image_bytes(b) * kMostInflatedPerByte >= row_bytes * ihdr.height;
}

Context open_decoder(std::string_view b, spng_ihdr& ihdr) {
  Context ctx(spng_ctx_new(0));
  if (!ctx) return nullptr;
  spng_set_image_limits(ctx.get(), kMaxImageSide, kMaxImageSide);
  spng_set_chunk_limits(ctx.get(), kChunkLimit, kChunkLimit);
  if (spng_set_png_buffer(ctx.get(), b.data(), b.size()) || spng_get_ihdr(ctx.get(), &ihdr)) return nullptr;
  if (!image_size_allowed(ihdr.width, ihdr.height) || !holds_enough_data(b, ihdr)) return nullptr;
  return ctx;
}

// Whether the image data's checksums hold. The decoder checks each chunk's
// CRC as it finishes the chunk, but it finishes the last IDAT chunk only
// when it reads on past the image; a file cut short after its image data
// (no IEND) still decodes, as before.
bool image_data_intact(spng_ctx* ctx) { return spng_decode_chunks(ctx) != SPNG_ECHUNK_CRC; }

// RGBA bytes to ARGB words (B, G, R, A in memory), in place: red and blue
// trade places.
void rgba_to_argb(uint8_t* row, int width) {
  for (int x = 0; x < width; ++x, row += 4) {
    uint32_t v;
    std::memcpy(&v, row, 4);
    v = (v & 0xFF00FF00u) | (v & 0xFFu) << 16 | (v >> 16 & 0xFFu);
    std::memcpy(row, &v, 4);
  }
}

}  // namespace

bool png_signature(std::string_view b) { return b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8); }

std::optional<ImageInfo> png_info(std::string_view b) {
  if (!png_signature(b)) return std::nullopt;
  spng_ihdr ihdr{};
  Context ctx = open_decoder(b, ihdr);
  if (!ctx) return std::nullopt;
  spng_trns trns{};
  const bool has_trns = spng_get_trns(ctx.get(), &trns) == 0;
  const int channels = channels_of(ihdr);
  const bool alpha = has_trns || ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA ||
                     ihdr.color_type == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  return ImageInfo{ImageFormat::png, static_cast<int>(ihdr.width), static_cast<int>(ihdr.height),
                   channels * ihdr.bit_depth, alpha};
}

bool png_decode(std::string_view b, const ImageInfo& info, const PixelDestination& to) {
  spng_ihdr ihdr{};
  Context ctx = open_decoder(b, ihdr);
  if (!ctx || static_cast<int>(ihdr.width) != info.width || static_cast<int>(ihdr.height) != info.height)
    return false;
  const int w = info.width, h = info.height;
  const size_t row_bytes = static_cast<size_t>(w) * 4;

  if (ihdr.interlace_method != SPNG_INTERLACE_NONE && to.bytes_per_pixel == 4 && to.stride == row_bytes) {
    // Interlaced rows arrive pass by pass: the whole image decodes top row
    // first into the destination itself, which then turns its rows around
    // (bottom-up) and its bytes (ARGB) in place. One copy of the pixels.
    if (spng_decode_image(ctx.get(), to.data, to.stride * h, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) return false;
    std::vector<uint8_t> spare(to.bottom_up ? row_bytes : 0);
    for (int y = 0; to.bottom_up && y < h / 2; ++y) {
      uint8_t* top = to.data + to.stride * y;
      uint8_t* bottom = to.data + to.stride * (h - 1 - y);
      std::memcpy(spare.data(), top, row_bytes);
      std::memcpy(top, bottom, row_bytes);
      std::memcpy(bottom, spare.data(), row_bytes);
    }
    for (int y = 0; !to.rgba && y < h; ++y) rgba_to_argb(to.data + to.stride * y, w);
    return image_data_intact(ctx.get());
  }
  if (ihdr.interlace_method != SPNG_INTERLACE_NONE) {
    // Other layouts: decode the whole image first.
    std::vector<uint8_t> image(row_bytes * h);
    if (spng_decode_image(ctx.get(), image.data(), image.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) ||
        !image_data_intact(ctx.get()))
      return false;
    for (int y = 0; y < h; ++y) {
      uint8_t* row = image.data() + row_bytes * y;
      if (to.rgba) {
        std::memcpy(to.data + (to.bottom_up ? h - 1 - y : y) * to.stride, row, row_bytes);
        continue;
      }
      rgba_to_argb(row, w);
      store_row(to, y, h, reinterpret_cast<const uint32_t*>(row), w);
    }
    return true;
  }

  if (spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
    return false;
  // Rows of 4-byte pixels decode straight into place; 3-byte ones through a
  // scratch row.
  std::vector<uint32_t> scratch(to.bytes_per_pixel == 4 ? 0 : w);
  int error = 0;
  do {
    spng_row_info ri{};
    if ((error = spng_get_row_info(ctx.get(), &ri))) break;
    const int y = static_cast<int>(ri.row_num);
    uint8_t* row = scratch.empty() ? to.data + (to.bottom_up ? h - 1 - y : y) * to.stride
                                   : reinterpret_cast<uint8_t*>(scratch.data());
    error = spng_decode_row(ctx.get(), row, row_bytes);
    if (error && error != SPNG_EOI) break;
    if (!to.rgba) rgba_to_argb(row, w);
    if (!scratch.empty()) store_row(to, y, h, scratch.data(), w);
  } while (!error);
  return error == SPNG_EOI && image_data_intact(ctx.get());
}

}  // namespace vx::codec

namespace vx::codec {

std::string encode_png(ArgbView image, bool alpha) {
  if (!image.pixels || image.width < 1 || image.height < 1) return {};
  const int channels = alpha ? 4 : 3;
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  std::vector<uint8_t> data(pixels * channels);
  for (size_t i = 0; i < pixels; ++i) {
    uint32_t p = image.pixels[i];
    uint8_t* out = &data[i * channels];
    out[0] = static_cast<uint8_t>(p >> 16), out[1] = static_cast<uint8_t>(p >> 8), out[2] = static_cast<uint8_t>(p);
    if (alpha) out[3] = static_cast<uint8_t>(p >> 24);
  }

  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
  if (!ctx) return {};
  spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
  spng_ihdr ihdr{};
  ihdr.width = static_cast<uint32_t>(image.width);
  ihdr.height = static_cast<uint32_t>(image.height);
  ihdr.bit_depth = 8;
  ihdr.color_type = alpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
  if (spng_set_ihdr(ctx.get(), &ihdr) ||
      spng_encode_image(ctx.get(), data.data(), data.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE))
    return {};
  size_t length = 0;
  int error = 0;
  void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
  if (!buffer) return {};
  std::string out(static_cast<const char*>(buffer), length);
  std::free(buffer);
  return out;
}

}  // namespace vx::codec
