/*
 * Edits the one-line text of an input box, held as bytes in which a double-byte character takes
 * two. caret and anchor bound the selection, first is the byte where the visible window starts,
 * and capacity is how many bytes that window holds. Every edit goes through splice, clamps the
 * three positions to the text with keep_positions_in_text, and ends in recompute, which rebuilds
 * display (or its password mask) and skip from first and capacity.
 */
#include "text/input_box.h"

#include <algorithm>

#include "text/input_box_text.h"

namespace vx::text {

using namespace input_text;

namespace {

// text = left(text, front) + s + right(text, back), in place when the two
// kept parts do not overlap.
void splice(std::string& text, int64_t front, std::string_view s, int64_t back) {
  const int64_t keep_front = static_cast<int64_t>(left(text, front).size());
  const int64_t keep_back = static_cast<int64_t>(right(text, back).size());
  const int64_t L = length(text);
  // The text is only replaced in place when the kept front and back do not overlap; otherwise a
  // new string is joined from the parts.
  if (keep_front + keep_back <= L) {
    text.replace(static_cast<size_t>(keep_front), static_cast<size_t>(L - keep_front - keep_back), s);
    return;
  }
  std::string joined;
  joined.reserve(static_cast<size_t>(keep_front + keep_back) + s.size());
  joined.append(left(text, front)).append(s).append(right(text, back));
  text = std::move(joined);
}

bool is_digit_text(std::string_view s) {
  return s.size() == 1 && ((s[0] >= '0' && s[0] <= '9') || s[0] == '.');
}

}  // namespace

void InputBox::apply(const InputBoxSettings& s) {
  font_size = s.font_size;
  multiline_enter = s.multiline_enter;
  width = s.width;
  height = s.height;
  mouse = s.mouse;
  password = s.password;
  digits_only = s.digits_only;
  max_length = s.max_length;
  selection_colour = s.selection_colour;
  caret_colour = s.caret_colour;
  caret_width = 1.0f;
  blink_interval = 500;
  // This is how many bytes the visible window holds, two per em of width: width 200 at font size
  // 16 gives 200 / 16 * 2 = 25.
  capacity = trunc_i32(static_cast<double>(width) / font_size * 2.0);
  area.w = trunc_i32(width);
  area.h = trunc_i32(height);
  created = true;
}

void InputBox::set_caret(int64_t a, std::optional<int64_t> b_given, bool forward) {
  const int64_t L = length(text);
  if (a == -1) a = L;
  int64_t b = b_given.value_or(a);

  // Walk the character boundaries; nothing past the larger position matters.
  bool a_on = false, b_on = false;
  const int64_t last = std::max(a, b);
  for (int64_t s = 0; s <= L && s <= last; s += step_at(text, s)) {
    if (s == a) a_on = true;
    if (s == b) b_on = true;
  }

  // A position that falls inside a double-byte character moves one byte in the direction of
  // travel, onto a boundary.
  const int64_t delta = forward ? 1 : -1;
  if (!b_on) b = std::clamp<int64_t>(b + delta, 0, L);
  if (!a_on) a = std::clamp<int64_t>(a + delta, 0, L);

  // When the caret leaves the window, the window scrolls by the caret's move, kept within 0 .. L -
  // capacity. For example, first 0, capacity 25 and caret 25 moving to 27 in a 40-byte text gives
  // first 2.
  if (a < first || a > int64_t{first} + capacity) {
    first = narrow_i32(std::max<int64_t>(std::min<int64_t>(L - capacity, int64_t{first} + a - caret), 0));
  }
  caret = narrow_i32(a);
  anchor = narrow_i32(b);
  keep_positions_in_text();
  recompute();
}

bool InputBox::insert(std::string_view s) {
  // A full text refuses even input that would replace a selection. A digits-only box takes only
  // one digit or one dot at a time.
  if (max_length != 0 && length(text) >= max_length) return false;
  if (digits_only && !is_digit_text(s)) return false;
  replace_selection(s);
  return true;
}

void InputBox::replace_selection(std::string_view s) {
  const int64_t L = length(text);
  const int64_t n = length(s);
  int64_t c = caret;
  // The kept front ends at the lower of caret and anchor and the kept back starts at the higher,
  // so s replaces the selection and the caret lands just after s.
  if (anchor > caret) {
    splice(text, caret, s, L - anchor);
    c = c + n;
  } else if (anchor < caret) {
    splice(text, anchor, s, L - caret);
    c = int64_t{anchor} + n;
  } else {
    splice(text, caret, s, L - caret);
    c = c + n;
  }
  caret = narrow_i32(c);
  anchor = caret;
  caret_visible = true;
  // Typing at the window's right edge scrolls the window by the inserted length: capacity 25,
  // first 0 and caret 24 plus a two-byte character give caret 26 and first 2.
  if (int64_t{caret} - first - capacity >= 0) first = narrow_i32(int64_t{first} + n);
  keep_positions_in_text();
  recompute();
}

void InputBox::keep_positions_in_text() {
  const int64_t L = length(text);
  caret = narrow_i32(std::clamp<int64_t>(caret, 0, L));
  anchor = narrow_i32(std::clamp<int64_t>(anchor, 0, L));
  first = narrow_i32(std::clamp<int64_t>(first, 0, L));
}

void InputBox::remove_selection() {
  if (anchor != caret) replace_selection({});
}

void InputBox::backspace() {
  const int64_t L = length(text);
  if (anchor != caret) return remove_selection();
  if (caret <= 0) return;
  // The character before the caret starts at the last boundary below it: a
  // double-byte character is removed whole, but a lone lead byte (at the
  // start, or after a single-byte character) goes alone and takes nothing
  // before it with it.
  int64_t start = 0;
  for (int64_t s = 0; s < caret; s += step_at(text, s)) start = s;
  const int64_t w = caret - start;
  splice(text, start, {}, L - caret);
  caret = narrow_i32(start);
  // The window moves back by the removed width only when that keeps first at 0 or above.
  if (first >= w) first = narrow_i32(first - w);
  caret_visible = true;
  anchor = caret;
  keep_positions_in_text();
  recompute();
}

void InputBox::delete_forward() {
  const int64_t L = length(text);
  // A negative byte_at one past the caret removes two bytes, otherwise one byte is removed. w goes
  // unused when a selection is removed instead.
  const int64_t w = byte_at(text, int64_t{caret} + 1) < 0 ? 2 : 1;
  if (anchor != caret) return remove_selection();
  splice(text, caret, {}, L - caret - w);
  caret_visible = true;
  anchor = caret;
  keep_positions_in_text();
  recompute();
}

std::string_view InputBox::selection() const {
  if (anchor == caret) return {};
  const int64_t from = std::min(caret, anchor);
  // mid is given the lower position plus one, the same form recompute uses with first.
  return mid(text, from + 1, std::abs(int64_t{anchor} - caret));
}

void InputBox::set_text(std::string_view t) {
  text.assign(t);
  // Positions past a shorter text would leave the caret where no byte is:
  // typing would then land behind it and Backspace would remove nothing.
  const int64_t L = length(text);
  // A window that starts past the shorter text moves back so it shows the text's end.
  if (first > L) first = narrow_i32(std::max<int64_t>(L - capacity, 0));
  keep_positions_in_text();
  recompute();
}

void InputBox::destroy() {
  if (!created) return;
  // An empty text also brings first, caret and anchor back to 0 through set_text's clamping.
  set_text({});
  created = false;
}

void InputBox::recompute() {
  const int64_t L = length(text);
  const int64_t start = first;
  bool start_hit = false, end_hit = false;
  // start_hit tells whether first sits on a character boundary. If it does not, the window begins
  // one byte later (skip 1), so its end is looked for one byte later too.
  const int64_t last = std::max(start, start + capacity + 1);
  for (int64_t s = 0; s <= L && s <= last; s += step_at(text, s)) {
    if (s == start) start_hit = true;
    if (s == start + capacity + (start_hit ? 0 : 1)) end_hit = true;
    if (start_hit && end_hit) break;
  }
  const int32_t new_skip = start_hit ? 0 : 1;

  // A password box changes display by at most one mask per call. It grows while the text is
  // shorter than capacity and loses one byte when the text has shrunk. When the text is full it
  // leaves skip as it was.
  if (password && L > 0) {
    const int64_t D = length(display);
    if (D < L) {
      if (L >= capacity) return;
      display.append(mask);
    } else if (D > L) {
      display.pop_back();
    }
    skip = new_skip;
    return;
  }
  // An end that falls inside a character shortens the shown text by one byte, so no half character
  // is shown.
  display.assign(mid(text, start + new_skip + 1, int64_t{capacity} - (end_hit ? 0 : 1)));
  skip = new_skip;
}

}  // namespace vx::text
