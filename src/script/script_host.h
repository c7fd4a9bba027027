// The script host's own state: the run mode, the editor channel, the Lua
// state, the script stores and the error reporting. Script functions are
// closures without upvalues, so they reach it through host(). It is created
// with the engine state, after the other modules, and destroyed first:
// closing the Lua state runs finalizers that may still call into them.
#pragma once
#include <string>
#include <string_view>

#include "format/script_store.h"
#include "platform/editor_channel.h"

struct lua_State;

namespace vx::script {

struct ScriptHost {
  ScriptHost() = default;
  ~ScriptHost();  // closes the Lua state
  ScriptHost(const ScriptHost&) = delete;
  ScriptHost& operator=(const ScriptHost&) = delete;

  // Run mode (set by start-up).
  bool debug = false;
  platform::EditorChannel editor;
  std::string project_directory;  // GBK, debug mode only

  lua_State* L = nullptr;
  format::ScriptStore library_store;
  format::ScriptStore game_store;

  // Error reporting.
  bool translate_errors = true;
  bool report_with_message_box = false;
  bool script_error_reported = false;  // the process then exits with status 1
  bool (*error_display)(std::string_view gbk_text) = nullptr;  // see set_error_display
  // Why the last chunk that failed to load was refused when it was bytecode
  // of another LuaJIT (bytecode.h); debug mode adds it to the report.
  std::string bytecode_hint;

  void (*message_pump)() = nullptr;  // see set_message_pump
};

ScriptHost& host();

// Creates the host (fresh) and destroys it with its Lua state.
void create_host();
void destroy_host();

}  // namespace vx::script
