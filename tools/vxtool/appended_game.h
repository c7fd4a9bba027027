// The game appended to a file: one of our packaged games, or a Windows .exe
// written by the maker's editor (the engine for Windows with the same
// bundle behind it). Found by its markers wherever it lies in the file.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace vxtool {

// The appended bytes from the start marker up to and with the end marker;
// nothing when the file holds no start marker. A bundle that the engine
// could not run (cut short, not a compressed block, data that does not
// inflate, pieces without an index, no script "main") is a ToolError that
// names the file (`name`) and says what is wrong.
std::optional<std::string_view> appended_game(std::string_view file, const std::string& name);

}  // namespace vxtool
