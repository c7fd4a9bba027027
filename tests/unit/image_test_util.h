// Helpers of the image tests: fixture files, hand-built BMPs, pixel lists.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"

namespace image_test {

inline std::string fixture(const std::string& name) {
  return vx::platform::read_native_file(std::string(VX_FIXTURES) + "/images/" + name).value_or("");
}

inline void put16(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v);
  s[at + 1] = static_cast<char>(v >> 8);
}
inline void put32(std::string& s, size_t at, uint32_t v) {
  put16(s, at, v & 0xFFFF);
  put16(s, at + 2, v >> 16);
}

// A BMP with the 40-byte info header: `palette` ARGB entries, then `rows`
// exactly as stored (the caller pads them). A negative height is top-down.
inline std::string make_bmp(int width, int height, int bits, const std::vector<uint32_t>& palette,
                            const std::string& rows, uint32_t compression = 0) {
  std::string s(54, '\0');
  s[0] = 'B', s[1] = 'M';
  const uint32_t offset = 54 + 4 * static_cast<uint32_t>(palette.size());
  put32(s, 2, offset + static_cast<uint32_t>(rows.size()));
  put32(s, 10, offset);
  put32(s, 14, 40);
  put32(s, 18, static_cast<uint32_t>(width));
  put32(s, 22, static_cast<uint32_t>(height));
  put16(s, 26, 1);
  put16(s, 28, static_cast<uint32_t>(bits));
  put32(s, 30, compression);
  put32(s, 34, static_cast<uint32_t>(rows.size()));
  put32(s, 46, static_cast<uint32_t>(palette.size()));
  for (uint32_t p : palette) {
    std::string entry(4, '\0');
    put32(entry, 0, p & 0xFFFFFF);
    s += entry;
  }
  return s + rows;
}

inline std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

// The twelve colours of the fixtures (4 x 3, row by row), as ARGB.
inline const std::vector<uint32_t> kOpaque = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080,
    0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF402010, 0xFFC86432, 0xFF0A141E};
// With alpha: the first pixel half transparent, the last fully transparent.
inline const std::vector<uint32_t> kAlpha = {
    0x80FF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080,
    0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF402010, 0xFFC86432, 0x00000000};
// Binary alpha: only the last pixel transparent.
inline const std::vector<uint32_t> kBinary = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF, 0xFF000000, 0xFF808080,
    0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF, 0xFF402010, 0xFFC86432, 0x00000000};

// Largest difference of one channel; a fully transparent expected pixel
// only needs a decoded alpha of 0.
inline int pixel_distance(uint32_t expected, uint32_t actual) {
  if ((expected >> 24) == 0) return static_cast<int>(actual >> 24);
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    int d = static_cast<int>(expected >> shift & 0xFF) - static_cast<int>(actual >> shift & 0xFF);
    worst = std::max(worst, d < 0 ? -d : d);
  }
  return worst;
}

}  // namespace image_test
