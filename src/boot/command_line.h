// Splitting of the engine's command line into items.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace vx::boot {

// Blanks and control characters separate items; an item that starts with a
// double quote runs to the next double quote (quotes removed) and may hold
// blanks; the two bytes of a GBK character are never split.
std::vector<std::string> split_command_line(std::string_view text);

// The command-line text a Windows program would have been given for these
// arguments: items joined by blanks; empty items and items with blanks,
// control characters or quotes in double quotes, with inner quotes escaped
// as Windows programs escape them (\" and doubled backslashes before it).
std::string join_arguments(int argc, char** argv);

}  // namespace vx::boot
