/*
 * Builds debug-mode print lines and failed-write reports and sends them to the script host's
 * editor. The pump called between arguments is stored in the host by set_message_pump.
 */
#include "script/debug_output.h"

#include <cstdio>
#include <cstring>

#include "script/args.h"
#include "textbase/encoding.h"
#include "script/script_host.h"

namespace vx::script {
void set_message_pump(MessagePump pump) { host().message_pump = pump; }

int debug_output(lua_State* L) {
  std::string line = "* ";
  const int n = lua_gettop(L);
  for (int i = 1; i <= n; ++i) {
    const char* type = lua_typename(L, lua_type(L, i));
    // Booleans give their value as the word, not the type name.
    if (std::strcmp(type, "boolean") == 0) line += lua_toboolean(L, i) ? " true" : " false";
    else if (std::strcmp(type, "function") == 0) line += " function";
    else if (std::strcmp(type, "table") == 0) line += " table";
    else if (std::strcmp(type, "nil") == 0) line += " nil";
    line += ' ';
    // Only strings and numbers add text, so a table argument adds just " table ".
    if (lua_type(L, i) == LUA_TSTRING || lua_type(L, i) == LUA_TNUMBER) line += arg_text(L, i);
    // Runs once per argument, so a print with many arguments still lets window messages through.
    if (host().message_pump) host().message_pump();
  }
  line += "\r\n";
  host().editor.append(line);
  return 0;
}

void report_failed_write(std::string_view gbk_path) {
  const std::string line = textbase::gbk(">>>[错误] 文件写入失败:") + std::string(gbk_path) + "<<<\r\n";
  // Outside debug mode the GBK line is converted to UTF-8 for standard error.
  if (host().debug) {
    host().editor.append(line);
  } else {
    std::string text = textbase::gbk_to_utf8(line);
    std::fwrite(text.data(), 1, text.size(), stderr);
  }
}

}  // namespace vx::script
