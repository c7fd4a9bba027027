// Modal message boxes for the player, drawn by the engine itself: a small
// window with the text in our own fonts (Chinese included) and the buttons
// the caller asks for, the same on every desktop and without a window
// manager. Enter and Space press the focused button (the first one at the
// start), Esc and the close button answer Cancel (or the last button when
// there is no Cancel); Left, Right and Tab move the focus. The text is
// always written to standard error too; a long text is cut to what the box
// can show. With VX_NONINTERACTIVE set (to anything but "0"), or without a
// display, nothing is shown and the call returns at once with the answer
// Enter would give; a box that cannot be shown answers Cancel or No where
// it has one.
#pragma once
#include <string_view>

namespace vx::platform {

// In the order of the Windows MB_OK .. MB_RETRYCANCEL values 0-5.
enum class MessageBoxButtons { ok, ok_cancel, abort_retry_ignore, yes_no_cancel, yes_no, retry_cancel };

// The Windows IDOK .. IDNO values.
enum class MessageBoxAnswer { ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6, no = 7 };

enum class MessageBoxIcon { none, error, warning, information, question };

// Texts are GBK. Shows the box and waits for the answer.
MessageBoxAnswer message_box(std::string_view gbk_text, std::string_view gbk_title, MessageBoxButtons buttons,
                             MessageBoxIcon icon);

// An error box with an OK button.
void error_box(std::string_view gbk_text, std::string_view gbk_title);

// Whether message boxes are only written to standard error.
bool message_boxes_are_silent();

}  // namespace vx::platform
