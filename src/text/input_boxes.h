// The input-box family: the handle table, the one box with keyboard focus,
// the drag flag shared by all boxes, and the window-procedure hook that feeds
// keys and characters to the focused box.
#pragma once
#include <memory>
#include <string_view>

#include "engine/window_procedure.h"
#include "script/handle_table.h"
#include "text/bitmap_font.h"
#include "text/input_box.h"
#include "text/input_box_view.h"

namespace vx::text {

// What create is given besides the stored settings.
struct InputBoxFont {
  std::string_view face;  // GBK
  bool option1 = false, option2 = false, option3 = false;
};

// One box of the table: its editing state, its font (made by create) and
// what its drawing keeps between frames.
struct InputBoxEntry {
  InputBox box;
  std::unique_ptr<text::BitmapFont> font;
  InputBoxDrawCache drawn;
};

struct InputBoxes {
  script::HandleTable<InputBoxEntry> table;
  InputBox* focused = nullptr;  // at most one box has keyboard focus
  bool dragging = false;        // a mouse drag is in progress (any box)
  bool hook_installed = false;
  engine::WindowProcedure previous_procedure = nullptr;  // what the hook passes messages on to
  InputBoxArea ime_caret{-1, -1, -1, -1};         // caret last given to the input method

  // Needs the game window; installs the hook on the first create that gets
  // that far, then makes the font. False (the box keeps its construction
  // values) without a window, for a box already created, or when the font
  // cannot be made.
  bool create(InputBoxEntry& entry, const InputBoxSettings& settings, const InputBoxFont& font);

  // On: the box takes the focus from any other. Off: only the focused box
  // gives it up. Text input from the input method runs while a box has
  // the focus.
  void set_focus(InputBox& box, bool on);
  bool has_focus(const InputBox& box) const { return focused == &box; }
};

}  // namespace vx::text
