// The input-box family: the handle table, the one box with keyboard focus,
// and the drag flag shared by all boxes.
#pragma once
#include "script/handle_table.h"
#include "text/input_box.h"

namespace vx {

struct InputBoxes {
  HandleTable<InputBox> table;
  InputBox* focused = nullptr;  // at most one box has keyboard focus
  bool dragging = false;        // a mouse drag is in progress (any box)
  bool hook_installed = false;

  // On: the box takes the focus from any other. Off: only the focused box
  // gives it up.
  void set_focus(InputBox& box, bool on) {
    if (on) focused = &box;
    else if (focused == &box) focused = nullptr;
  }
  bool has_focus(const InputBox& box) const { return focused == &box; }
};

}  // namespace vx
