// The window of a message box: laid out from the text, drawn into a
// software surface with FreeType glyphs, answered by keys, clicks or the
// close button. Events of other windows that arrive meanwhile are kept and
// given back to SDL's queue when the box closes, so the game window loses
// nothing.
#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include "platform/message_box.h"

namespace vx::platform {

// The answers of the buttons, left to right.
std::vector<MessageBoxAnswer> button_answers(MessageBoxButtons buttons);

// The answer of Esc and the close button: Cancel, else the last button.
MessageBoxAnswer escape_answer(const std::vector<MessageBoxAnswer>& answers);

// Shows the box until it is answered; nothing when no window can be opened.
std::optional<MessageBoxAnswer> run_message_box_window(std::string_view gbk_text, std::string_view gbk_title,
                                                       const std::vector<MessageBoxAnswer>& answers,
                                                       MessageBoxIcon icon);

}  // namespace vx::platform
