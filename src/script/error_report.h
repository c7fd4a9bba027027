// Reporting of script errors: the message on top of the stack is translated,
// written to error.txt, copied to the editor in debug mode and shown to the
// player (a message box the first time, the error screen afterwards).
#pragma once
#include <lua.hpp>

#include <string>
#include <string_view>

namespace vx::script {

// Shows a report in the game's window (the error screen the engine fills
// in); false when it cannot, and the report then takes the message box.
using ErrorDisplay = bool (*)(std::string_view gbk_text);

// Sets the display of the reports that do not take the message box; until
// one is set, every report takes it.
void set_error_display(ErrorDisplay display);

// Turns translation on and arms the message box for the first report.
void start_error_reporting();

// The error check: true when the top of the stack held an error text, which
// was then reported. The value stays on the stack.
bool error_check(lua_State* L);

// The common Lua phrases replaced by their Chinese texts, each pattern at
// most once, in table order (GBK in, GBK out).
std::string translate_error(std::string text);

}  // namespace vx::script
