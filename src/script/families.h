// The script-function families of the script module, each declared under its
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). boot/script_library.cpp registers
// them at start-up.
#pragma once
#include "script/registry.h"

namespace vx::script {

/// family error
/// title: 错误报告 · Error reporting
/// about: Script errors are written to `error.txt`, translated to Chinese, and
///  shown in a message box (errors of the main script) or on the error screen
///  (errors in a frame), which ends the game. 脚本错误写入 `error.txt`，翻译成中文，
///  并用消息框或错误画面显示。
/// example:
///  C_是否翻译(false)                          -- report Lua's English messages unchanged
///  if not 文件是否存在("data.pak") then C_Debug("缺少 data.pak") end
script::ScriptFunctions error_functions();

}  // namespace vx::script
