/*
 * Computes the bitmap size of texture text from byte counts. count_lines finds the CR LF breaks
 * and updates the caller's widest value. bitmap_size multiplies by the half and full font heights,
 * with an optional 10 % enlargement. clip_to_view cuts the result to the view.
 */
#include "text/text_measure.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vx::text {
namespace {

// Truncation toward zero, held inside the 32-bit range.
int32_t trunc_to_int(double v) {
  // NaN and non-positive values give 0, so a size is never negative.
  if (!(v > 0)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

int count_lines(std::string_view text, int32_t& widest) {
  const auto length = static_cast<int64_t>(text.size());
  int lines = 1;
  int64_t previous = 0;
  for (size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2)) {
    // Worked example for "ab\r\ncd": the CR is at index 2, so position 3 and a first-line width of
    // 3. The final line then gives 6 - 3 = 3.
    const int64_t position = static_cast<int64_t>(at) + 1;  // 1-based position of the CR
    if (position - previous > widest) widest = static_cast<int32_t>(position - previous);
    previous = position;
    ++lines;
  }
  // A text with a single line overwrites widest, even lowering it. Texts with more lines only
  // raise it.
  if (lines == 1) {
    widest = static_cast<int32_t>(std::min<int64_t>(length, std::numeric_limits<int32_t>::max()));
  } else if (length - previous > widest) {
    widest = static_cast<int32_t>(length - previous);
  }
  return lines;
}

BitmapSize bitmap_size(float font_height, float half_height, int lines, int32_t widest, bool enlarge) {
  BitmapSize s{trunc_to_int(static_cast<double>(half_height) * widest),
               trunc_to_int(static_cast<double>(font_height) * lines)};
  if (enlarge) {
    // Worked example: a width of 95 becomes trunc(95 + 9.5) = 104.
    s.width = trunc_to_int(s.width + s.width / 10.0);
    s.height = trunc_to_int(s.height + s.height / 10.0);
  }
  return s;
}

BitmapSize clip_to_view(BitmapSize size, int32_t x, int32_t y, int32_t view_width, int32_t view_height) {
  // The sums are taken in 64 bits to avoid overflow. With x 700, width 200 and view 800, the width
  // becomes 100; an x past the view gives 0.
  if (int64_t{x} + size.width > view_width)
    size.width = static_cast<int32_t>(std::max<int64_t>(0, int64_t{view_width} - x));
  if (int64_t{y} + size.height > view_height)
    size.height = static_cast<int32_t>(std::max<int64_t>(0, int64_t{view_height} - y));
  return size;
}

}  // namespace vx::text
