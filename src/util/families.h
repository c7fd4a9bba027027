// The script-function families of the utility module, each declared under its
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). boot/script_library.cpp registers
// them at start-up.
#pragma once
#include "script/registry.h"

namespace vx::util {

/// family utility
/// title: 实用函数 · Utility library
/// about: Colours, bits, math, texts, INI configuration files, files and
///  directories, running further scripts, particle files and raw addresses.
///  颜色、位运算、数学、文本、INI 配置文件、文件与目录、执行脚本、粒子文件与地址。
/// example:
///  写配置项("设置.ini", "玩家", "名字", "小明")
///  local 名字 = 读配置项("设置.ini", "玩家", "名字", "无名")
///  local 红 = ARGB(255, 255, 0, 0)            -- -16776961: a signed 32-bit number
///  print(红 == bit.tobit(0xFF0000FF), 红 % 2^32 == 0xFF0000FF)  -- true true
///  local a, r, g, b = ARGB分解(红)
script::ScriptFunctions utility_functions();

}  // namespace vx::util
