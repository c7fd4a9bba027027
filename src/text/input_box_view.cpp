/*
 * Handles the mouse input and drawing of one box each frame. update_input_box_mouse maps the
 * cursor's x onto byte positions on the font_size/2 grid and drives focus, the caret and the
 * dragging flag that all boxes share. draw_input_box records where the box is drawn, which is what
 * the mouse code hit-tests against. It then renders the display text, overlays the selection in
 * white, toggles the caret blink and tells the input method where the caret is. The entry's
 * InputBoxDrawCache keeps decoded text and the caret width between frames.
 */
#include "text/input_box_view.h"

#include <algorithm>

#include "engine/core.h"
#include "engine/input.h"
#include "textbase/encoding.h"
#include "platform/text_input.h"
#include "text/fill_rectangle.h"
#include "text/input_box_text.h"
#include "text/input_boxes.h"

namespace vx::text {

using namespace input_text;

namespace {

// Brings the decoded display text up to date; a changed display text
// invalidates the slices taken from it.
void refresh_display(InputBoxDrawCache& cache, const std::string& display) {
  if (cache.display == display) return;
  cache.display = display;
  cache.display_text = textbase::gbk_to_utf32(display);
  // Resetting the keys makes the next overlay_text and caret_offset calls decode again, because
  // their cached results came from the old display text.
  cache.overlay_from = cache.overlay_count = cache.caret_bytes = -1;
}

// The slice mid(display, from, count), decoded once per change.
std::u32string_view overlay_text(InputBoxDrawCache& cache, int64_t from, int64_t count) {
  // The cache is keyed on (from, count). mid is 1-based and clips, so from 3 and count 4 on a
  // 5-byte display give bytes 3..5.
  if (from != cache.overlay_from || count != cache.overlay_count) {
    cache.overlay_text = textbase::gbk_to_utf32(mid(cache.display, from, count));
    cache.overlay_from = from;
    cache.overlay_count = count;
  }
  return cache.overlay_text;
}

// Width of the first `bytes` bytes of the display text, measured once per change.
int32_t caret_offset(InputBoxDrawCache& cache, const text::BitmapFont& font, int64_t bytes) {
  // left yields an empty view for bytes <= 0 and the whole display for more bytes than it has.
  if (bytes != cache.caret_bytes) {
    cache.caret_offset = font.width(std::u32string_view(textbase::gbk_to_utf32(left(cache.display, bytes))));
    cache.caret_bytes = bytes;
  }
  return cache.caret_offset;
}

float px(int64_t v) { return static_cast<float>(v); }

}  // namespace

void update_input_box_mouse(InputBoxes& boxes, InputBoxEntry& entry) {
  InputBox& box = entry.box;
  if (!box.mouse) return;
  const engine::ClientPoint cursor = engine::frame_cursor();
  const int64_t mx = cursor.x, my = cursor.y;
  // Each byte is font_size/2 pixels wide. With font size 16 and position_x 100, a cursor at x 140
  // is 40/8 = 5 cells in, giving position first + 5.
  const double cell = box.font_size / 2.0;
  auto position_under_cursor = [&] { return trunc_i32((mx - double{box.position_x}) / cell + box.first); };

  // The drag step runs before the click check and keeps the anchor, so the selection extends from
  // where the press put it. The dragging flag lives in InputBoxes, not in the box.
  if (boxes.dragging) box.set_caret(std::max(0, position_under_cursor()), box.anchor, false);

  const InputBoxArea& area = box.area;
  // The sums are taken in 64 bits so that x + w cannot overflow. area.x and area.y come from the
  // last draw_input_box call.
  const bool inside = area.x <= mx && mx < int64_t{area.x} + area.w && area.y <= my && my < int64_t{area.y} + area.h;
  if (inside && engine::key_pressed_this_frame(platform::vk::kLButton)) {
    boxes.set_focus(box, true);
    // Not clamped here: set_caret moves a negative position to the start of the text.
    box.set_caret(position_under_cursor(), std::nullopt, false);
    boxes.dragging = true;
  }
  // This is checked after the press, so a press and release in the same frame leave no drag
  // running. Losing the window focus also ends a drag.
  if (engine::key_released_this_frame(platform::vk::kLButton) || !engine::window_has_focus()) boxes.dragging = false;
}

void draw_input_box(InputBoxes& boxes, InputBoxEntry& entry, float x, float y, uint32_t text_colour) {
  InputBox& box = entry.box;
  box.position_x = x;
  box.position_y = y;
  // The area is set before the font check, so a box whose font failed is still hit-tested at its
  // drawn position.
  box.area.x = trunc_i32(x);
  box.area.y = trunc_i32(y);
  // A box whose create failed has no usable font and draws nothing.
  if (!entry.font || !entry.font->valid()) return;
  text::BitmapFont& font = *entry.font;
  InputBoxDrawCache& cache = entry.drawn;
  refresh_display(cache, box.display);

  // skip removes the trail byte that starts the display when first falls mid-character.
  const int64_t c = int64_t{box.caret} - box.skip;
  const int64_t a = int64_t{box.anchor} - box.skip;
  const int64_t first = box.first;
  const double cell = box.font_size / 2.0;
  const int32_t top = trunc_i32(y);
  const int32_t line_height = font.height();

  font.render(trunc_i32(x), top, std::u32string_view(cache.display_text), text_colour);

  if (a != c) {
    const int64_t m = std::min<int64_t>(trunc_i32(box.width), first);
    // Worked example: cell 8, c = 5, m = 2 gives S = 24 pixels right of x. S is never below 0.
    const int32_t S = std::max(0, trunc_i32((c - m) * cell));
    const float highlight_x = px(trunc_i32(double{x} + S));
    if (a > c) {
      // The selection runs right of the caret, and its width stops at the box edge. With a - c =
      // 10, cell 8, width 60 and S = 24, w = min(80, 36) = 36.
      const int32_t w = std::min(trunc_i32((a - c) * cell), trunc_i32(double{box.width} - S));
      text::fill_rectangle(highlight_x, px(top), px(w), px(line_height), box.selection_colour);
      font.render(trunc_i32(x + (c - first) * cell), top, overlay_text(cache, c - first + 1, a - c), 0xFFFFFFFF);
    } else {
      // The selection runs left of the caret: the width is negative and is limited to -width.
      const int32_t w = std::max(trunc_i32((a - c) * cell), trunc_i32(-double{box.width}));
      text::fill_rectangle(highlight_x, px(top), px(w), px(line_height), box.selection_colour);
      font.render(trunc_i32(x + std::max<int64_t>(0, a - first) * cell), top,
                  overlay_text(cache, std::max<int64_t>(a - first + 1, 1), c - a), 0xFFFFFFFF);
    }
  }

  const uint32_t tick = engine::frame_tick();
  // The unsigned difference survives tick wraparound. The caret toggles once more than
  // blink_interval ticks have passed, even while the box is unfocused.
  if (static_cast<int32_t>(tick - box.last_blink - static_cast<uint32_t>(box.blink_interval)) > 0) {
    box.last_blink = tick;
    box.caret_visible = !box.caret_visible;
  }

  if (!boxes.has_focus(box)) return;
  // The caret stands after the display bytes that precede it: counted from
  // the display text's own start, which is `first` in normal mode and the
  // text's start for the masks of password mode.
  const int64_t caret_bytes = box.password ? c : c - first;
  const int32_t caret_x = trunc_i32(double{x} + caret_offset(cache, font, caret_bytes));
  const int32_t caret_w = trunc_i32(box.caret_width);
  const InputBoxArea ime{caret_x, top, std::max(caret_w, 1), line_height};
  // The input method is told only when the rectangle changes. ime_caret starts at -1, so the first
  // focused draw always sends it.
  if (ime.x != boxes.ime_caret.x || ime.y != boxes.ime_caret.y || ime.w != boxes.ime_caret.w ||
      ime.h != boxes.ime_caret.h) {
    boxes.ime_caret = ime;
    platform::set_text_input_caret(ime.x, ime.y, ime.w, ime.h);
  }
  // A blink_interval of 0 or less never draws the caret, though the input-method position is still
  // sent.
  if (box.caret_visible && box.blink_interval > 0)
    text::fill_rectangle(px(caret_x), px(top), px(caret_w), px(line_height), box.caret_colour);
}

}  // namespace vx::text
