// Line count, widest line and bitmap size of texture text.
#include <gtest/gtest.h>

#include <string>

#include "textbase/encoding.h"
#include "text/text_measure.h"

using vx::text::BitmapSize;

namespace {

struct LineCase {
  const char* name;
  std::string text;       // GBK bytes
  int32_t widest_before;  // the object's stored measure
  int lines;
  int32_t widest_after;
};

}  // namespace

TEST(TextMeasure, LineCountAndWidestLine) {
  const std::string zhong = vx::textbase::gbk("中");  // two bytes
  const LineCase cases[] = {
      {"one line sets its byte length", "abcd", 0, 1, 4},
      {"one line replaces a larger measure", "ab", 9, 1, 2},
      {"double-byte characters count two", zhong + zhong + "A", 0, 1, 5},
      {"empty text", "", 7, 1, 0},
      {"two lines: each end line counts one more", "ab\r\ncd", 0, 2, 3},
      {"inner lines count two more", "a\r\nbcd\r\ne", 0, 3, 5},
      {"CR LF at the end adds an empty line", "abc\r\n", 0, 2, 4},
      {"lone LF is no break", "ab\ncd", 0, 1, 5},
      {"lone CR is no break", "ab\rcd", 0, 1, 5},
      {"multi-line keeps a wider stored measure", "a\r\nb", 10, 2, 10},
      {"only CR LF", "\r\n", 0, 2, 1},
  };
  for (const LineCase& c : cases) {
    int32_t widest = c.widest_before;
    EXPECT_EQ(vx::text::count_lines(c.text, widest), c.lines) << c.name;
    EXPECT_EQ(widest, c.widest_after) << c.name;
  }
}

TEST(TextMeasure, ShorterMultiLineKeepsWidthSingleLineResets) {
  int32_t widest = 0;
  vx::text::count_lines("abcdef\r\nx", widest);
  EXPECT_EQ(widest, 7);
  vx::text::count_lines("ab\r\nc", widest);
  EXPECT_EQ(widest, 7);
  vx::text::count_lines("ab", widest);
  EXPECT_EQ(widest, 2);
}

TEST(TextMeasure, BitmapSizes) {
  // Font height 19.5 (half 9.75): 4 bytes on one line.
  EXPECT_EQ(vx::text::bitmap_size(19.5f, 9.75f, 1, 4, false), (BitmapSize{39, 19}));
  EXPECT_EQ(vx::text::bitmap_size(19.5f, 9.75f, 3, 5, false), (BitmapSize{48, 58}));
  // Enlargement: w + w/10 and h + h/10, each truncated: 39 -> 42, 19 -> 20.
  EXPECT_EQ(vx::text::bitmap_size(19.5f, 9.75f, 1, 4, true), (BitmapSize{42, 20}));
  EXPECT_EQ(vx::text::bitmap_size(0.0f, 0.0f, 1, 4, false), (BitmapSize{0, 0}));
  EXPECT_EQ(vx::text::bitmap_size(20.0f, 10.0f, 1, 0, false), (BitmapSize{0, 20}));
}

TEST(TextMeasure, HighFrequencyClipsToTheView) {
  // Runs past the right edge: exactly view width - x wide.
  EXPECT_EQ(vx::text::clip_to_view({300, 40}, 700, 10, 800, 600), (BitmapSize{100, 40}));
  EXPECT_EQ(vx::text::clip_to_view({300, 40}, 100, 580, 800, 600), (BitmapSize{300, 20}));
  EXPECT_EQ(vx::text::clip_to_view({300, 40}, 800, 600, 800, 600), (BitmapSize{0, 0}));
  // Inside the view, or starting left of it: unchanged.
  EXPECT_EQ(vx::text::clip_to_view({300, 40}, -50, -5, 800, 600), (BitmapSize{300, 40}));
}
