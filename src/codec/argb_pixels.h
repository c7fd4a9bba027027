// 32-bit ARGB pixels: rows top-down, each pixel a word with alpha in bits
// 24-31, red 16-23, green 8-15, blue 0-7, not premultiplied. In memory
// (little-endian) a pixel reads B, G, R, A. Decoded images, icons and the
// canvases text is drawn into all hold their pixels this way.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::codec {

// Pixels someone else holds: `width` ARGB words a row, top row first.
struct ArgbView {
  const uint32_t* pixels = nullptr;
  int width = 0;
  int height = 0;
};

struct ArgbPixels {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // width * height, fully transparent when new

  ArgbPixels() = default;
  ArgbPixels(int32_t w, int32_t h)
      : width(w > 0 && h > 0 ? w : 0), height(w > 0 && h > 0 ? h : 0),
        pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

  bool empty() const { return pixels.empty(); }
  uint32_t at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  uint32_t& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
  ArgbView view() const { return {pixels.data(), width, height}; }
};

}  // namespace vx::codec
