// Sizing rules of texture text. The bitmap a text is drawn into is sized
// from byte counts, not from glyphs: half the font height per byte of the
// widest line, the font height per line. Lines are separated by CR LF only.
#pragma once
#include <cstdint>
#include <string_view>

namespace vx::text {

// Number of lines of a GBK text (CR LF pairs + 1), updating the object's
// widest-line measure `widest`: a text without CR LF sets it to its byte
// length; a text with CR LF raises it to the largest distance between
// consecutive break positions (first and last line count one byte more,
// inner lines two) and never lowers it.
int count_lines(std::string_view text, int32_t& widest);

struct BitmapSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const BitmapSize&) const = default;
};

// trunc(half_height * widest) by trunc(font_height * lines); 10 % larger
// each way (truncated again) when `enlarge` is set.
BitmapSize bitmap_size(float font_height, float half_height, int lines, int32_t widest, bool enlarge);

// High-frequency clipping: the part of a bitmap shown at (x, y) that lies
// inside the view.
BitmapSize clip_to_view(BitmapSize size, int32_t x, int32_t y, int32_t view_width, int32_t view_height);

}  // namespace vx::text
