// C_Debug and C_是否翻译: error reporting.
#include "script/families.h"

#include "textbase/encoding.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "script/args.h"
#include "script/script_host.h"

namespace vx::script {
namespace {

int c_debug(lua_State* L) {
  std::string text = script::arg_text(L, 1);
  script::ScriptHost& state = script::host();
  if (state.debug) {
    state.editor.append(text + "\r\n");
  } else {
    platform::error_box(text, textbase::gbk("发现错误"));
    platform::write_native_file("error.txt", text);
  }
  return 0;
}

int c_translate(lua_State* L) {
  script::host().translate_errors = script::arg_bool(L, 1);
  return 0;
}

const script::ScriptFunction kFunctions[] = {
    /// args: text: text
    /// results: none
    /// zh: 调试模式下输出到编辑器；否则弹出消息框并写入 error.txt。
    /// en: In debug mode, appends the text to the editor output; otherwise shows it in a message box and writes it to
    ///  error.txt.
    {"C_Debug", c_debug, 0},
    /// args: on: boolean
    /// results: none
    /// zh: 是否把 Lua 错误信息翻译成中文（默认翻译）。
    /// en: Whether Lua error messages are translated into Chinese (on by default).
    {"C_是否翻译", c_translate, 0},
};

}  // namespace

script::ScriptFunctions error_functions() { return kFunctions; }

}  // namespace vx::script
