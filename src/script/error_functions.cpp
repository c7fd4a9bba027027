// C_Debug and C_是否翻译: error reporting.
#include "script/error_functions.h"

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
    {"C_Debug", c_debug, 0},
    {"C_是否翻译", c_translate, 0},
};

}  // namespace

script::ScriptFunctions error_functions() { return kFunctions; }

}  // namespace vx::script
