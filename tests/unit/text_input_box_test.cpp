// Editing core of the text input box: byte positions in GBK text, caret
// walk over double-byte characters, insertion rules, selection, scrolling and
// the display text.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "textbase/encoding.h"
#include "text/input_box.h"
#include "text/input_box_text.h"
#include "text/input_boxes.h"

namespace {

using vx::text::InputBox;
namespace it = vx::text::input_text;

const std::string kZhong = vx::textbase::gbk("中");  // two bytes, both negative as signed

// A created box 10 bytes wide (width 60 at size 12) holding `text` with the
// caret and anchor at `caret`.
InputBox make_box(const std::string& text, int caret, vx::text::InputBoxSettings s = {}) {
  InputBox box;
  // A zero in the settings means "not given", so the defaults fill in size 12 and width 60. That
  // gives a capacity of trunc(60 / 12 * 2) = 10 bytes, the 10-byte box the cases below rely on.
  if (s.font_size == 0) s.font_size = 12;
  if (s.width == 0) s.width = 60;
  box.apply(s);
  box.set_text(text);
  // With no anchor given, the anchor lands on the caret. A caret of -1 puts both at the end of the
  // text, which the insertion cases use to type after the existing text.
  box.set_caret(caret, std::nullopt, false);
  return box;
}

// left, right and mid clamp counts that run past either end, giving an empty or whole string. mid
// and byte_at count from 1: mid("abcd", 2, 2) is "bc", and a start of 0 gives nothing. byte_at
// returns 0 outside 1..length. trunc_i32 cuts toward zero, saturates at INT32_MAX and maps NaN to
// 0.
TEST(InputBoxText, HelpersAtTheEdges) {
  EXPECT_EQ(it::left("abc", 0), "");
  EXPECT_EQ(it::left("abc", -3), "");
  EXPECT_EQ(it::left("abc", 2), "ab");
  EXPECT_EQ(it::left("abc", 9), "abc");
  EXPECT_EQ(it::right("abc", -1), "");
  EXPECT_EQ(it::right("abc", 2), "bc");
  EXPECT_EQ(it::right("abc", 9), "abc");
  EXPECT_EQ(it::mid("abcd", 2, 2), "bc");
  EXPECT_EQ(it::mid("abcd", 3, 99), "cd");
  EXPECT_EQ(it::mid("abcd", 0, 2), "");
  EXPECT_EQ(it::mid("abcd", 5, 1), "");
  EXPECT_EQ(it::mid("abcd", 1, 0), "");
  EXPECT_EQ(it::byte_at("a" + kZhong, 1), 'a');
  EXPECT_LT(it::byte_at("a" + kZhong, 2), 0);
  EXPECT_EQ(it::byte_at("a", 0), 0);
  EXPECT_EQ(it::byte_at("a", 2), 0);
  EXPECT_EQ(it::trunc_i32(-2.9), -2);
  EXPECT_EQ(it::trunc_i32(1e30), INT32_MAX);
  EXPECT_EQ(it::trunc_i32(0.0 / 0.0), 0);
}

// apply derives the byte capacity as trunc(width / font_size * 2), here 100.7 / 12 * 2 = 16.78, so
// 16. The area truncates both sizes to whole pixels, and the blink interval goes from 0 to 500
// only once the box is created.
TEST(InputBox, CreateStoresSettingsAndCapacity) {
  InputBox box;
  EXPECT_EQ(box.mask, "*");
  EXPECT_EQ(box.blink_interval, 0);
  box.apply({.width = 100.7f, .height = 20.2f, .font_size = 12, .max_length = 8});
  EXPECT_TRUE(box.created);
  EXPECT_EQ(box.capacity, 16);  // trunc(100.7 / 12 * 2)
  EXPECT_EQ(box.area.w, 100);
  EXPECT_EQ(box.area.h, 20);
  EXPECT_EQ(box.caret_width, 1.0f);
  EXPECT_EQ(box.blink_interval, 500);
  EXPECT_EQ(box.max_length, 8);

  // 10 / 0 * 2 is infinite, and INT32_MAX is what trunc_i32 gives for such a value, so a zero font
  // size yields an unlimited capacity.
  InputBox zero_size;  // a size of 0 must not trap
  zero_size.apply({.width = 10, .font_size = 0});
  EXPECT_EQ(zero_size.capacity, INT32_MAX);
}

// caret is where make_box puts both caret and anchor before edit runs. The three expectations are
// checked after that one edit.
struct EditCase {
  const char* name;
  std::string text;
  int caret;
  std::function<void(InputBox&)> edit;
  std::string expect_text;
  int expect_caret;
  int expect_anchor;
};

// Failure messages name the case.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class InputBoxEdit : public ::testing::TestWithParam<EditCase> {};

// Each case builds its own box, so no state carries from one case to the next.
TEST_P(InputBoxEdit, Edits) {
  const EditCase& c = GetParam();
  InputBox box = make_box(c.text, c.caret);
  c.edit(box);
  EXPECT_EQ(box.text, c.expect_text);
  EXPECT_EQ(box.caret, c.expect_caret);
  EXPECT_EQ(box.anchor, c.expect_anchor);
}

// forward picks the side a position inside a double-byte character snaps to. In "ab中", position 3
// is the trail byte: it goes back to 2, or forward to 4.
auto caret_to(int a, bool forward = false) {
  return [=](InputBox& b) { b.set_caret(a, std::nullopt, forward); };
}
// The explicit anchor is snapped as well. In "中ab", anchor 1 goes to 0, so the selection covers
// the whole Chinese character.
auto caret_with_anchor(int a, int anchor, bool forward = false) {
  return [=](InputBox& b) { b.set_caret(a, anchor, forward); };
}
auto type(std::string s) {
  return [=](InputBox& b) { b.insert(s); };
}

// set_caret(1, 3) selects bytes 1..3 ("bc") whichever way round. Typing replaces them and leaves
// the caret after the insert, so "abcd" becomes "aXd" with the caret at 2. The lone-lead-byte
// cases show that a trailing 0xF9 is removed alone, without taking the byte before it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBoxEdit,
    ::testing::Values(
        EditCase{"caret_inside_double_byte_moves_back", "ab" + kZhong, 0, caret_to(3), "ab" + kZhong, 2, 2},
        EditCase{"caret_inside_double_byte_moves_forward", "ab" + kZhong, 0, caret_to(3, true), "ab" + kZhong, 4, 4},
        EditCase{"caret_minus_one_is_end", "abcdefghij", 0, caret_to(-1), "abcdefghij", 10, 10},
        EditCase{"caret_past_end_lands_on_end", "abcdefghij", 0, caret_to(1000), "abcdefghij", 10, 10},
        EditCase{"caret_below_zero_lands_on_zero", "abcdefghij", 5, caret_to(-5), "abcdefghij", 0, 0},
        EditCase{"anchor_inside_double_byte_moves", kZhong + "ab", 4, caret_with_anchor(4, 1), kZhong + "ab", 4, 0},
        EditCase{"type_at_caret", "abc", 1, type("X"), "aXbc", 2, 2},
        EditCase{"type_chinese_at_end", "ab", 2, type(kZhong), "ab" + kZhong, 4, 4},
        EditCase{"type_replaces_selection_right_of_caret", "abcd", 0,
                 [](InputBox& b) { b.set_caret(1, 3, false); b.insert("X"); }, "aXd", 2, 2},
        EditCase{"type_replaces_selection_left_of_caret", "abcd", 0,
                 [](InputBox& b) { b.set_caret(3, 1, false); b.insert("XY"); }, "aXYd", 3, 3},
        EditCase{"backspace_at_start_changes_nothing", "abc", 0, [](InputBox& b) { b.backspace(); }, "abc", 0, 0},
        EditCase{"backspace_removes_ascii", "abc", 2, [](InputBox& b) { b.backspace(); }, "ac", 1, 1},
        EditCase{"backspace_removes_double_byte", "a" + kZhong + "b", 3, [](InputBox& b) { b.backspace(); }, "ab", 1, 1},
        EditCase{"backspace_removes_selection", "abcd", 0,
                 [](InputBox& b) { b.set_caret(3, 1, false); b.backspace(); }, "ad", 1, 1},
        EditCase{"delete_at_end_changes_nothing", "abc", 3, [](InputBox& b) { b.delete_forward(); }, "abc", 3, 3},
        EditCase{"delete_removes_double_byte", "a" + kZhong + "b", 1, [](InputBox& b) { b.delete_forward(); }, "ab", 1, 1},
        EditCase{"delete_removes_selection", "abcd", 0,
                 [](InputBox& b) { b.set_caret(0, 2, false); b.delete_forward(); }, "cd", 0, 0},
        EditCase{"set_shorter_text_pulls_caret_back", "abcdef", 6,
                 [](InputBox& b) { b.set_text("ab"); }, "ab", 2, 2},
        EditCase{"typing_after_clearing_lands_at_start", "abcdef", 6,
                 [](InputBox& b) { b.set_text(""); b.insert("x"); b.backspace(); }, "", 0, 0},
        // A lone GBK lead byte (as C_输入加入(b, "\249") gives) is one character.
        EditCase{"backspace_removes_a_lone_lead_byte", "", 0,
                 [](InputBox& b) { b.insert("\xF9"); b.backspace(); }, "", 0, 0},
        EditCase{"typing_after_a_removed_lone_lead_byte", "", 0,
                 [](InputBox& b) { b.insert("\xF9"); b.backspace(); b.insert("ab"); }, "ab", 2, 2},
        EditCase{"backspace_keeps_the_character_before_a_lone_lead_byte", "", 0,
                 [](InputBox& b) { b.insert("x\xF9"); b.backspace(); }, "x", 1, 1},
        EditCase{"backspace_after_a_character_then_a_lone_lead_byte", kZhong, 2,
                 [](InputBox& b) { b.insert("\xF9"); b.backspace(); b.backspace(); }, "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// settings sets only the named field; make_box supplies the size and width. The box starts with
// the caret at the end of text, and accepted is what insert returns.
struct InsertRuleCase {
  const char* name;
  vx::text::InputBoxSettings settings;
  std::string text;
  std::string typed;
  bool accepted;
  std::string expect_text;
};

// Failure messages name the case.
void PrintTo(const InsertRuleCase& c, std::ostream* os) { *os << c.name; }

class InputBoxInsertRule : public ::testing::TestWithParam<InsertRuleCase> {};

TEST_P(InputBoxInsertRule, AcceptsOrRefuses) {
  const InsertRuleCase& c = GetParam();
  InputBox box = make_box(c.text, -1, c.settings);
  EXPECT_EQ(box.insert(c.typed), c.accepted);
  EXPECT_EQ(box.text, c.expect_text);
}

// The length limit refuses only when the box is already full, so "abcd" plus "abc" still goes in
// and reaches 7 bytes. Digits-only accepts one digit or a point per insert, and a two-character
// insert is refused even when both are digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBoxInsertRule,
    ::testing::Values(
        InsertRuleCase{"full_box_refuses", {.max_length = 5}, "abcde", "f", false, "abcde"},
        InsertRuleCase{"paste_may_pass_the_limit", {.max_length = 5}, "abcd", "abc", true, "abcdabc"},
        InsertRuleCase{"digit_accepted", {.digits_only = true}, "1", "7", true, "17"},
        InsertRuleCase{"point_accepted", {.digits_only = true}, "1", ".", true, "1."},
        InsertRuleCase{"letter_refused", {.digits_only = true}, "1", "a", false, "1"},
        InsertRuleCase{"two_digits_at_once_refused", {.digits_only = true}, "1", "12", false, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// Caret 2 with anchor 0 selects "ab". With anchor 1 and caret 3, "23" is selected. Removing a
// selection goes through although the box is full or holds only digits.
TEST(InputBox, SelectionRemovalIgnoresInsertionLimits) {
  InputBox full = make_box("abcde", 0, {.max_length = 5});
  full.set_caret(2, 0, false);
  full.backspace();
  EXPECT_EQ(full.text, "cde");

  InputBox digits = make_box("123", 0, {.digits_only = true});
  digits.set_caret(3, 1, true);
  digits.delete_forward();
  EXPECT_EQ(digits.text, "1");
}

// The selection is the bytes between anchor and caret in either order. Caret 4 with anchor 1 gives
// bytes 1..4, "bcd".
TEST(InputBox, SelectionText) {
  InputBox box = make_box("abcd", 0);
  EXPECT_EQ(box.selection(), "");
  box.set_caret(0, 2, false);
  EXPECT_EQ(box.selection(), "ab");
  box.set_caret(4, 1, false);
  EXPECT_EQ(box.selection(), "bcd");
}

// After 12 letters the caret is at 12 in a 10-byte box. first becomes 3, so the window holds bytes
// 3..11 (9 bytes) plus the caret's cell. Moving the caret before first scrolls the window back to
// it.
TEST(InputBox, TypingPastCapacityScrollsAndShowsTheTail) {
  InputBox box = make_box("", 0);  // capacity 10
  for (char ch : std::string("abcdefghijkl")) box.insert(std::string(1, ch));
  EXPECT_EQ(box.first, 3);
  EXPECT_EQ(box.display, "defghijkl");  // the caret's cell stays free
  box.set_caret(0, std::nullopt, false);  // back to the start scrolls back
  EXPECT_EQ(box.first, 0);
  EXPECT_EQ(box.display, "abcdefghij");
}

// With first on the trail byte (index 2), skip 1 drops that byte, and the 10-byte window starts at
// "b". With first at 1, the whole character plus 8 letters fill the same 10 bytes.
TEST(InputBox, WindowStartingInsideADoubleByteCharacterSkipsItsTrailByte) {
  InputBox box = make_box("a" + kZhong + "bcdefghijklmn", 0);
  box.first = 2;  // on the trail byte of the Chinese character
  box.recompute();
  EXPECT_EQ(box.skip, 1);
  EXPECT_EQ(box.display, "bcdefghijk");
  box.first = 1;
  box.recompute();
  EXPECT_EQ(box.skip, 0);
  EXPECT_EQ(box.display, kZhong + "bcdefghi");
}

// The masked display moves one mask toward the text length per recompute, and each insert or
// set_text does one recompute. So 7 bytes of text show 4, then 6 masks, and shrinking to 1 byte
// drops only one.
TEST(InputBox, PasswordMasksMoveOnePerRecompute) {
  InputBox box = make_box("", 0, {.password = true});
  for (const char* ch : {"a", "b", "c"}) box.insert(ch);
  EXPECT_EQ(box.display, "***");
  EXPECT_EQ(box.text, "abc");

  box.insert("defg");  // one recompute: one more mask
  EXPECT_EQ(box.display, "****");
  box.recompute();
  box.recompute();
  EXPECT_EQ(box.display, "******");
  box.set_text("a");  // shrinking drops one byte per recompute
  EXPECT_EQ(box.display, "*****");

  InputBox wide = make_box("", 0, {.password = true});
  // The mask is a string, so a double-byte mask makes each step add both of its bytes.
  wide.mask = kZhong;
  wide.insert("x");
  EXPECT_EQ(wide.display, kZhong);

  // Twelve inserts into a 10-byte box leave 9 masks, the same 9 bytes the scrolled window shows
  // with the caret's cell free.
  InputBox full = make_box("", 0, {.password = true});  // capacity 10
  for (int i = 0; i < 12; ++i) full.insert("x");
  EXPECT_EQ(full.display, "*********");  // stops growing once the text fills the box

  box.set_text("");
  EXPECT_EQ(box.display, "");
}

// destroy clears text and display only while the box is created, and it resets created. Editing
// still works afterwards; a second destroy leaves the new text alone.
TEST(InputBox, DestroyEmptiesOnceAndKeepsTheBoxUsable) {
  InputBox box = make_box("abc", 3);
  box.destroy();
  EXPECT_FALSE(box.created);
  EXPECT_EQ(box.text, "");
  EXPECT_EQ(box.display, "");
  box.insert("x");
  EXPECT_EQ(box.text, "x");
  box.destroy();  // not created any more: nothing happens
  EXPECT_EQ(box.text, "x");
}

// Every operation leaves caret, anchor and first inside 0..length, whatever
// bytes the text holds and however narrow the box is.
TEST(InputBox, PositionsStayInsideTheText) {
  // Each step is one public operation, including lone lead bytes and out-of-range carets and
  // anchors, so the random sequences mix them freely.
  const std::function<void(InputBox&)> steps[] = {
      [](InputBox& b) { b.insert("\xF9"); },
      [](InputBox& b) { b.insert(kZhong); },
      [](InputBox& b) { b.insert("x\xF9"); },
      [](InputBox& b) { b.backspace(); },
      [](InputBox& b) { b.delete_forward(); },
      [](InputBox& b) { b.set_caret(-1, std::nullopt, false); },
      [](InputBox& b) { b.set_caret(1, std::nullopt, true); },
      [](InputBox& b) { b.set_caret(0, 99, false); },
      [](InputBox& b) { b.set_caret(3, -7, true); },
      [](InputBox& b) { b.set_text(kZhong); },
      [](InputBox& b) { b.set_text(""); },
      [](InputBox& b) { b.remove_selection(); },
      [](InputBox& b) { b.destroy(); },
  };
  // By the capacity formula, widths 6, 12 and 60 at size 12 give 1, 2 and 10 bytes. The 1- and
  // 2-byte boxes are narrower than, or as narrow as, one Chinese character.
  for (float width : {6.0f, 12.0f, 60.0f}) {  // capacity 1, 2 and 10 bytes
    for (size_t seed = 0; seed < 200; ++seed) {
      // "中a中" is 5 bytes, and caret 5 starts both caret and anchor at its end.
      InputBox box = make_box(kZhong + "a" + kZhong, 5, {.width = width});
      size_t state = seed;
      for (int n = 0; n < 30; ++n) {
        // A 64-bit linear congruential step from a fixed seed makes each sequence repeat exactly,
        // so a failure's width, seed and step identify it.
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The high bits pick the step because an LCG's low bits cycle with short periods.
        steps[(state >> 33) % std::size(steps)](box);
        const auto L = static_cast<int32_t>(box.text.size());
        ASSERT_TRUE(box.caret >= 0 && box.caret <= L && box.anchor >= 0 && box.anchor <= L && box.first >= 0 &&
                    box.first <= L)
            << "width " << width << " seed " << seed << " step " << n << ": caret " << box.caret << " anchor "
            << box.anchor << " first " << box.first << " length " << L;
      }
    }
  }
}

// set_focus(x, false) clears the focus only when x holds it; set_focus(x, true) takes it from any
// other box. After the last call no box is focused.
TEST(InputBoxes, FocusMovesBetweenBoxes) {
  vx::text::InputBoxes boxes;
  InputBox& a = boxes.table.find(boxes.table.create())->box;
  InputBox& b = boxes.table.find(boxes.table.create())->box;
  boxes.set_focus(a, true);
  EXPECT_TRUE(boxes.has_focus(a));
  boxes.set_focus(b, false);  // b has no focus to give up
  EXPECT_TRUE(boxes.has_focus(a));
  boxes.set_focus(b, true);
  EXPECT_FALSE(boxes.has_focus(a));
  boxes.set_focus(b, false);
  EXPECT_EQ(boxes.focused, nullptr);
}

}  // namespace
