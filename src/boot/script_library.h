// The engine's script library: every module's families (each declared in
// that module's families.h), registered here in a fixed order.
#pragma once
#include <span>

#include "script/registry.h"

// What holds for every script function: the reference puts it before the
// families.
/// intro
/// Every function is a Lua global registered under its GBK name; for each name
/// `N` the global `__PROC_PTR_N` holds the native entry point's address (for
/// LuaJIT's `ffi`). Script functions never raise Lua errors: a missing or
/// wrong-typed argument reads as empty text, 0 or false, and failures come back
/// as results (nil, false, 0, −1, empty text or an empty table) or have no
/// effect. Texts are GBK byte strings, positions and lengths count bytes (a
/// Chinese character is two). Handles of object families (bitmap-font text,
/// texture text, input boxes, images, pack files) are 1-based and never reused;
/// a handle outside the family's table does nothing and returns the empty
/// result.
///
/// 每个函数都是以 GBK 名称注册的 Lua 全局函数；对每个名称 `N`，全局变量
/// `__PROC_PTR_N` 保存其本机入口地址（供 LuaJIT 的 `ffi` 使用）。脚本函数从不抛出
/// Lua 错误：缺少或类型不符的参数按空文本、0 或 false 读取，失败通过返回值（nil、
/// false、0、−1、空文本或空表）表示，或不产生任何效果。文本均为 GBK 字节串，位置和
/// 长度按字节计算（一个汉字占两个字节）。对象类（位图字、纹理字、输入框、图片、
/// 资源包）的句柄从 1 开始且不重复使用；超出范围的句柄什么也不做并返回空结果。
///
/// A colour value packs its bytes, lowest first, as red, green, blue, alpha:
/// `ARGB(a, r, g, b)` builds one (`0xFF0000FF` is opaque red). Image pixels and
/// hatch-brush colours use the other order (`0xAARRGGBB`). Colours and pixels
/// come back as signed 32-bit numbers: `ARGB(255, 255, 0, 0)` is −16776961,
/// not 4278190335 (`0xFF0000FF` in Lua), so compare with `bit.tobit(0xFF0000FF)`
/// or compare `value % 2^32` with the hex constant. Key codes are Windows
/// virtual-key codes (`0x25`–`0x28` arrows, `0x41` A, `0x70` F1, mouse buttons
/// 1 left, 2 right, 4 middle).
///
/// 颜色值的字节从低到高依次为红、绿、蓝、透明度，由 `ARGB(a, r, g, b)` 生成
/// （`0xFF0000FF` 为不透明红色）；图片像素与阴影画刷颜色使用 `0xAARRGGBB`。
/// 颜色与像素以有符号 32 位整数返回：`ARGB(255, 255, 0, 0)` 为 −16776961，与十六进制常量
/// 比较时请写 `bit.tobit(0xFF0000FF)`，或把结果取 `% 2^32` 再比较。
/// 按键码为 Windows 虚拟键码（方向键 `0x25`–`0x28`，A 为 `0x41`，F1 为 `0x70`，
/// 鼠标左键 1、右键 2、中键 4）。

namespace vx::boot {

// A family as registration and the script reference (docs/script-api.md,
// written by tools/script_api_doc) see it.
struct ScriptFamily {
  const char* key;  // the family's section in the reference
  script::ScriptFunctions (*functions)();
};

// The families registered at start-up, in registration order.
std::span<const ScriptFamily> startup_families();

// Registers all families in their fixed order and sets up error reporting.
void register_all_families(lua_State* L);

}  // namespace vx::boot
