// The in-window error screen: the last frame darkened, the report over it
// and an OK button; returns when the player clicks OK. In a non-interactive
// run (message boxes silent) the report is only written to standard error.
#pragma once
#include <string_view>

namespace vx::script {

void show_error_screen(std::string_view gbk_text);

}  // namespace vx::script
