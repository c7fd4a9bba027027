// The title a converted game's launcher shows.
#pragma once
#include <string>
#include <string_view>

#include "cli.h"

namespace vxtool {

// The window caption the game's main script gives C_引擎_创建 (when it is a
// text literal in a source script), else the product name of the program's
// version resource, else the program's file name without its extension.
std::string game_title(std::string_view program, std::string_view appended_game, const fs::path& file);

}  // namespace vxtool
