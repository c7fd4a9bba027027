/*
 * Creates boxes and moves the single focus. create installs input_box_hook on the first create
 * made while a window exists, and keeps the previous procedure for the hook to pass messages on
 * to. set_focus turns the input method on or off only on a change between no focus and some focus.
 */
#include "text/input_boxes.h"

#include "engine/core.h"
#include "platform/text_input.h"
#include "text/input_box_hook.h"

namespace vx::text {

bool InputBoxes::create(InputBoxEntry& entry, const InputBoxSettings& settings, const InputBoxFont& font) {
  if (!engine::window_created() || entry.box.created) return false;
  if (!hook_installed) {
    previous_procedure = engine::push_window_procedure(input_box_hook);
    hook_installed = true;
    // Installing the hook brings the input method in line with the current focus.
    platform::set_text_input(focused != nullptr);
  }
  entry.font = std::make_unique<text::BitmapFont>(font.face, settings.font_size, font.option1, font.option2,
                                                  font.option3);
  if (!entry.font->valid()) return false;
  entry.box.apply(settings);
  return true;
}

void InputBoxes::set_focus(InputBox& box, bool on) {
  const bool had_focus = focused != nullptr;
  if (on) focused = &box;
  else if (focused == &box) focused = nullptr;
  // Moving the focus from one box to another leaves text input on without a call.
  if (hook_installed && had_focus != (focused != nullptr)) platform::set_text_input(focused != nullptr);
}

}  // namespace vx::text
