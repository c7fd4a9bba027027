/*
 * Checks two things. wrap_gbk_lines splits text at line ends, then at a width measured by a
 * function the caller passes in. The error-screen layout places the button, text area and hint
 * from the view size, and keeps the first visible line in range. The wrap cases run as one
 * parameterized test using byte_width, so a GBK character counts 2 and an ASCII one 1.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "textbase/encoding.h"
#include "textbase/line_wrap.h"
#include "text/error_screen_layout.h"

namespace {

using vx::textbase::gbk;
using Lines = std::vector<std::string>;

// Every byte one unit wide: an ASCII character 1, a GBK character 2.
int byte_width(std::string_view ch) { return static_cast<int>(ch.size()); }

// The result is compared as a whole vector, so line count, order and trailing empty lines all
// matter.
struct WrapCase {
  const char* name;
  std::string text;
  int width;
  Lines expected;
};

// Failure messages name the case.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class LineWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(LineWrap, Wraps) {
  const WrapCase& c = GetParam();
  EXPECT_EQ(vx::textbase::wrap_gbk_lines(c.text, c.width, byte_width), c.expected);
}

// The last argument names each instantiation after its case, so case names must be unique and
// valid as test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineWrap,
    ::testing::Values(
        WrapCase{"short_line_stays", "abc", 10, {"abc"}},
        WrapCase{"empty_text_is_one_empty_line", "", 10, {""}},
        WrapCase{"all_three_line_ends", "a\r\nb\nc\rd", 10, {"a", "b", "c", "d"}},
        WrapCase{"trailing_line_end_gives_an_empty_line", "a\r\n", 10, {"a", ""}},
        WrapCase{"breaks_after_the_last_space", "one two three", 9, {"one two", "three"}},
        WrapCase{"breaks_between_characters_without_spaces", "abcdefgh", 3, {"abc", "def", "gh"}},
        WrapCase{"never_splits_a_double_byte_character", gbk("中文字"), 3, {gbk("中"), gbk("文"), gbk("字")}},
        WrapCase{"a_character_wider_than_the_width_stands_alone", gbk("中a"), 1, {gbk("中"), "a"}},
        WrapCase{"tabs_are_four_spaces", "\tab", 6, {"    ab"}},
        WrapCase{"spaces_at_a_break_are_dropped", "ab   cd", 4, {"ab", "cd"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ErrorScreenLayout, KeepsTheGivenButtonOn800By600) {
  const vx::text::ErrorScreenLayout l = vx::text::layout_error_screen(800, 600);
  EXPECT_EQ(l.button.x, 369);
  EXPECT_EQ(l.button.y, 500);
  EXPECT_EQ(l.button.width, 61);
  EXPECT_EQ(l.button.height, 50);
  EXPECT_EQ(l.button_font, 45);
  EXPECT_EQ(l.button_text_y, 503);
}

TEST(ErrorScreenLayout, ScalesTheButtonWithTheViewWithinLimits) {
  // 320x240 is 0.4 of the 800x600 view: height 50 × 0.4 = 20, and width 61 × 0.4 = 24.4, kept as
  // 24.
  const vx::text::ErrorScreenLayout small = vx::text::layout_error_screen(320, 240);
  EXPECT_EQ(small.button.width, 24);
  EXPECT_EQ(small.button.height, 20);
  EXPECT_EQ(small.button.y, 200);
  EXPECT_LE(small.button.y + small.button.height, 240);
  // A wide, low view scales by its height; a tiny one stops at 0.4.
  EXPECT_EQ(vx::text::layout_error_screen(1600, 300).button.height, 25);
  EXPECT_EQ(vx::text::layout_error_screen(100, 60).button.height, 20);
  // 3000 is five times 600, yet the height is 100, only twice 50, so the scale also has an upper
  // limit.
  EXPECT_EQ(vx::text::layout_error_screen(4000, 3000).button.height, 100);
}

TEST(ErrorScreenLayout, TextStopsAboveTheButtonInsideTheMargins) {
  const vx::text::ErrorScreenLayout l = vx::text::layout_error_screen(640, 480);
  EXPECT_EQ(l.margin, 8);
  EXPECT_EQ(l.text.x, 8);
  EXPECT_EQ(l.text.y, 8);
  EXPECT_EQ(l.text.width, 624);
  EXPECT_EQ(l.text.y + l.text.height + l.margin, l.button.y);
  EXPECT_GE(l.hint_y, l.button.y + l.button.height);
  // The lines that fit are the text height divided by the line height, truncated; a line height of
  // 0 gives 1 rather than a division by zero.
  EXPECT_EQ(vx::text::visible_line_count(l, 20.0f), l.text.height / 20);
  EXPECT_EQ(vx::text::visible_line_count(l, 0.0f), 1);
}

TEST(ErrorScreenLayout, FirstLineStaysInRange) {
  EXPECT_EQ(vx::text::clamp_first_line(-3, 50, 10), 0);
  // With 50 lines and 10 visible, the last valid first line is 40, so 45 is pulled back to it.
  EXPECT_EQ(vx::text::clamp_first_line(45, 50, 10), 40);
  EXPECT_EQ(vx::text::clamp_first_line(5, 8, 10), 0);  // all lines fit
  EXPECT_EQ(vx::text::clamp_first_line(7, 50, 10), 7);
}

}  // namespace
