// Where the error screen puts its parts for a view size. The OK button and
// its font scale with the view, at their original size on an 800 x 600
// view; the report's text keeps a margin and stops above the button, and
// one short line below the button tells the keys.
#pragma once
#include <cstdint>

namespace vx::text {

struct ErrorScreenRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool contains(int32_t px, int32_t py) const { return px >= x && px < x + width && py >= y && py < y + height; }
};

struct ErrorScreenLayout {
  double scale = 1;        // of the button and the hint, 1 on 800 x 600
  int32_t margin = 0;      // around the report's text
  ErrorScreenRect text;    // the report's text area
  ErrorScreenRect button;  // the OK button
  int32_t button_font = 0; // em size of "OK"
  int32_t button_text_y = 0;
  int32_t hint_font = 0;   // em size of the key hint
  int32_t hint_y = 0;      // top of the key hint, below the button
};

ErrorScreenLayout layout_error_screen(int32_t view_width, int32_t view_height);

// How many whole lines of `line_height` fit the text area (at least 1).
int visible_line_count(const ErrorScreenLayout& layout, float line_height);

// The first line shown, kept within 0 .. total - visible.
int clamp_first_line(int first, int total, int visible);

}  // namespace vx::text
