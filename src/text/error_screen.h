// The in-window error screen: the last frame darkened, the report over it
// and an OK button; returns when the player clicks OK, presses Enter, Esc or
// Space, or asks to close the window (close button, Alt+F4, SIGINT,
// SIGTERM; the close request also takes its usual way to the game). A
// report longer than the window scrolls (wheel, arrows, Page Up/Down, Home,
// End); Ctrl+C copies it to the clipboard. In a non-interactive run
// (message boxes silent) the report is only written to standard error.
#pragma once
#include <string_view>

namespace vx::text {

void show_error_screen(std::string_view gbk_text);

// The script host's error display: the error screen when the window is
// open; false without one (the report then takes the message box).
bool show_error_screen_in_window(std::string_view gbk_text);

}  // namespace vx::text
