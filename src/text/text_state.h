// The text module's state: the bitmap-font and texture-text objects of the
// scripts and the input boxes. Script functions reach it through state().
#pragma once
#include "script/handle_table.h"
#include "text/bitmap_font.h"
#include "text/input_boxes.h"
#include "text/texture_text.h"

namespace vx::text {

struct TextState {
  script::HandleTable<BitmapFont> bitmap_fonts;
  script::HandleTable<TextureText> texture_texts;
  InputBoxes input_boxes;  // their table, focus, drag flag and window-procedure hook
};

TextState& state();

// Creates the state (fresh) and destroys it with every object it holds.
void create_state();
void destroy_state();

}  // namespace vx::text
