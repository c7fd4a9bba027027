// The in-window error screen: the last frame darkened, the report over it
// and an OK button; returns when the player clicks OK.
#pragma once
#include <string_view>

namespace vx::script {

void show_error_screen(std::string_view gbk_text);

}  // namespace vx::script
