// Modal message boxes for the player. The text is always written to standard
// error too. With VX_NONINTERACTIVE set (to anything but "0"), or without a
// display, nothing is shown and the call returns at once.
#pragma once
#include <string_view>

namespace vx {

// Texts are GBK. Shows an error box and waits until the player closes it.
void error_box(std::string_view gbk_text, std::string_view gbk_title);

// A box with the text and two answers (OK/Cancel or Yes/No as `yes_no`
// says); true when the player chose OK or Yes, and when nobody can answer.
bool question_box(std::string_view gbk_text, std::string_view gbk_title, bool yes_no);
// An information box with one OK button.
void info_box(std::string_view gbk_text, std::string_view gbk_title);
// Whether message boxes are only written to standard error.
bool message_boxes_are_silent();

}  // namespace vx
