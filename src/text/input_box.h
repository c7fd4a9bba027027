// The text input box: a one-line field with a caret, a selection and a
// horizontally scrolled window onto its text, edited byte by byte in GBK.
// This is the editing core; it knows nothing of windows, fonts or scripts.
// Positions count bytes: a caret at p has p bytes of text before it.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::text {

// What a successful create stores.
struct InputBoxSettings {
  float width = 0;
  float height = 0;
  int32_t font_size = 0;
  bool mouse = false;
  bool multiline_enter = false;
  bool password = false;
  bool digits_only = false;
  int32_t max_length = 0;  // 0: no limit
  uint32_t selection_colour = 0;
  uint32_t caret_colour = 0;
};

struct InputBoxArea {
  int32_t x = 0, y = 0, w = 0, h = 0;
};

class InputBox {
 public:
  // Stores the settings of a successful create and marks the box created.
  void apply(const InputBoxSettings& settings);

  // Moves the caret to a (-1: the end) with the anchor at b (none: at a).
  // Positions inside a double-byte character move one byte in the direction
  // of travel; positions outside the text land on its ends. Scrolls the
  // visible window when the caret leaves it.
  void set_caret(int64_t a, std::optional<int64_t> b, bool forward);

  // Typed text, IME characters, paste: replaces the selection or inserts at
  // the caret. Refused (false) once the text has reached the max length, and
  // in digits-only mode for anything but one of "0".."9" and ".".
  bool insert(std::string_view s);

  // Removes the selected bytes (nothing when nothing is selected). Removing
  // adds nothing, so the insertion limits do not apply.
  void remove_selection();

  // Without a selection Backspace removes the character before the caret
  // and Delete the one after it; with one they remove the selection. A lone
  // lead byte counts as a character of its own.
  void backspace();
  void delete_forward();

  // The selected bytes; empty when nothing is selected.
  std::string_view selection() const;

  // Replaces the whole text. Caret, anchor and the visible window are pulled
  // back into the new text when it is shorter.
  void set_text(std::string_view t);

  // Empties a created box and clears created; the slot and font stay.
  void destroy();

  // Rebuilds the display text and skip after every edit. In password mode the
  // display moves one mask toward the text length per call.
  void recompute();

  // Editing state.
  int32_t caret = 0;
  int32_t anchor = 0;
  std::string text;
  int32_t first = 0;     // first byte of the visible window
  int32_t capacity = 0;  // bytes the box shows
  std::string display;   // what is drawn
  int32_t skip = 0;      // 1 when first falls on a trail byte

  // Settings.
  bool created = false;
  float width = 0, height = 0;
  InputBoxArea area;
  float position_x = 0, position_y = 0;
  int32_t font_size = 0;
  std::string mask = "*";
  bool password = false;
  bool digits_only = false;
  bool multiline_enter = false;
  bool mouse = false;
  int32_t max_length = 0;
  uint32_t selection_colour = 0;
  uint32_t caret_colour = 0;
  float caret_width = 0;
  int32_t blink_interval = 0;

  // Blinking.
  bool caret_visible = false;
  uint32_t last_blink = 0;

 private:
  // Replaces the selection (or inserts at the caret) with s and moves the
  // caret behind it, without the insertion checks.
  void replace_selection(std::string_view s);

  // Pulls caret, anchor and first into 0..length after an edit: no
  // operation leaves a position where no byte is.
  void keep_positions_in_text();
};

}  // namespace vx::text
