// The script-function families of the script host, declared under their
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). Each run mode registers its own
// after the families of boot/script_library.cpp.
#pragma once
#include "script/registry.h"

namespace vx::boot {

/// family host
/// title: 脚本宿主 · Script host
/// about: Functions of the script host itself. `print` and `调试输出` exist in
///  debug mode only (packaged games keep Lua's own `print`, which writes to
///  standard output); `requireL` exists in packaged mode only, where `require`
///  runs game scripts through it. 脚本宿主自身的函数：`print` 与 `调试输出` 仅在调试
///  模式下存在，`requireL` 仅在打包后存在。
/// example:
///  print("分数", 100)                          -- one line of debug output
///  Libdofile("动画")                           -- a class file of a support library
script::ScriptFunctions debug_mode_functions();     // print, 调试输出, Libdofile
script::ScriptFunctions packaged_mode_functions();  // requireL, Libdofile

}  // namespace vx::boot
