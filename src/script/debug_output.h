// print and 调试输出 in debug mode: one line per call to the editor.
#pragma once
#include <lua.hpp>

#include <string>
#include <string_view>

namespace vx::script {

// "* " then, per argument, its type word for booleans, functions, tables and
// nil, a blank and its text; then CR LF. print("a", 1, true) gives
// "*  a 1 true \r\n".
int debug_output(lua_State* L);

// A file the game asked to write that could not be written (full disk, size
// limit, no permission, not a file): one line naming it, to the editor in
// debug mode, else to standard error.
void report_failed_write(std::string_view gbk_path);

// What debug output calls after each argument so window input and events are
// not held up by a long-running script: the engine's message pump, set when
// the engine is created (it lives in the script host); nothing until then.
using MessagePump = void (*)();
void set_message_pump(MessagePump pump);

}  // namespace vx::script
