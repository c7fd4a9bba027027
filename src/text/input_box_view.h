// Mouse handling and drawing of an input box. The selection highlight and
// the text over it are laid out on the box's character grid (one byte is
// font size / 2 pixels wide), the caret on the font's measured width.
#pragma once
#include <cstdint>
#include <string>

namespace vx::text {

struct InputBoxEntry;
struct InputBoxes;

// What the last drawing of a box decoded and measured. Drawing an unchanged
// box again decodes nothing and allocates nothing.
struct InputBoxDrawCache {
  std::string display;         // the display text the code points below come from
  std::u32string display_text;
  int64_t overlay_from = -1;   // the slice of the display text drawn over the highlight
  int64_t overlay_count = -1;
  std::u32string overlay_text;
  int64_t caret_bytes = -1;    // display bytes before the caret, and their width
  int32_t caret_offset = 0;
};

// Mouse update of one box for this frame: a click in the box focuses it,
// puts the caret under the cursor and starts a drag; while the drag lasts
// the caret follows the cursor and the selection grows from the anchor.
void update_input_box_mouse(InputBoxes& boxes, InputBoxEntry& entry);

// Draws the box with its top-left corner at (x, y) in client pixels:
// text, selection highlight with the selected text in white, and the
// blinking caret of the focused box. Needs the rendering context.
void draw_input_box(InputBoxes& boxes, InputBoxEntry& entry, float x, float y, uint32_t text_colour);

}  // namespace vx::text
