/*
 * Passes window messages to the box that has keyboard focus before handing them to the previous
 * window procedure. With no focused box, every message goes straight on. key_down turns arrows,
 * Shift, Backspace, Delete and Ctrl+V/C/X into InputBox edits. ime_char and char_message turn
 * character messages into insert calls. cut reuses copy_out, so text is removed only after the
 * clipboard has accepted it.
 */
#include "text/input_box_hook.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/input.h"
#include "platform/clipboard.h"
#include "text/text_state.h"

namespace vx::text {
namespace {

// Ctrl+C and Ctrl+X: the selection, or the whole text when nothing is
// selected. True when the clipboard took it. A password box gives nothing
// away.
bool copy_out(const InputBox& box) {
  if (box.password) return false;
  const std::string_view selected = box.selection();
  return platform::set_clipboard_text(selected.empty() ? std::string_view(box.text) : selected);
}

// Ctrl+X removes what it copied, and only once the clipboard holds it.
void cut(InputBox& box) {
  if (!copy_out(box)) return;
  // With a selection, only the selection was copied, so only it goes. Without one, copy_out copied
  // the whole text, so the whole text is cleared.
  if (box.anchor != box.caret) box.remove_selection();
  else box.set_text({});
}

void key_down(InputBox& box, uintptr_t code) {
  switch (code) {
    case platform::vk::kLeft: {
      // Clamped at 0 so Left at the start stays put. forward=false makes a position inside a
      // double-byte character step back to its lead byte.
      const int64_t p = std::max<int64_t>(0, int64_t{box.caret} - 1);
      // Shift keeps the current anchor, so the selection grows from it. Without Shift the anchor
      // follows the caret and any selection is dropped.
      if (engine::key_held(platform::vk::kShift)) box.set_caret(p, box.anchor, false);
      else box.set_caret(p, std::nullopt, false);
      break;
    }
    case platform::vk::kRight: {
      // Not clamped: set_caret pulls a position past the end back to the end. forward=true steps
      // over the trail byte of a double-byte character.
      const int64_t p = int64_t{box.caret} + 1;
      if (engine::key_held(platform::vk::kShift)) box.set_caret(p, box.anchor, true);
      else box.set_caret(p, std::nullopt, true);
      break;
    }
    case platform::vk::kShift:  // a Shift selection starts where the caret is now
      box.set_caret(box.caret, std::nullopt, false);
      break;
    case platform::vk::kBack:
      box.backspace();
      break;
    case platform::vk::kDelete:
      box.delete_forward();
      break;
    case 'V':
      if (!engine::key_held(platform::vk::kControl)) break;
      // Paste goes through insert, so the max-length and digits-only checks apply. A clipboard
      // with no text pastes nothing.
      if (std::optional<std::string> text = platform::clipboard_text()) box.insert(*text);
      break;
    case 'C':
      if (engine::key_held(platform::vk::kControl)) copy_out(box);
      break;
    case 'X':
      if (engine::key_held(platform::vk::kControl)) cut(box);
      break;
    default:
      break;
  }
}

void ime_char(InputBox& box, uintptr_t w) {
  // The lead byte is in bits 8..15: w = 0xB0A1 is inserted as the two bytes B0 A1, lead first. A
  // zero high byte means a single-byte character.
  const char low = static_cast<char>(w & 0xFF);
  const char high = static_cast<char>((w >> 8) & 0xFF);
  const char pair[2] = {high, low};
  if (high != 0) box.insert(std::string_view(pair, 2));
  else box.insert(std::string_view(&low, 1));
}

void char_message(InputBox& box, uintptr_t w) {
  // Only codes 32..128 are typed. CR (13) becomes CR LF only in multiline_enter mode, and every
  // other code is dropped.
  if (w >= 32 && w <= 128) {
    const char c = static_cast<char>(w);
    box.insert(std::string_view(&c, 1));
  } else if (w == 13 && box.multiline_enter) {
    box.insert("\r\n");
  }
}

}  // namespace

intptr_t input_box_hook(const platform::WindowMessage& m) {
  InputBoxes& boxes = text::state().input_boxes;
  if (InputBox* box = boxes.focused) {
    switch (m.message) {
      case platform::wm::kKeyDown:
        key_down(*box, m.wparam);
        break;
      case platform::wm::kImeChar:
        ime_char(*box, m.wparam);
        return 0;
      case platform::wm::kChar:
        char_message(*box, m.wparam);
        return 0;
      default:
        break;
    }
  }
  return engine::call_window_procedure(boxes.previous_procedure, m);
}

}  // namespace vx::text
