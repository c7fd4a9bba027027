// The script-function families of the pack module, each declared under its
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). boot/script_library.cpp registers
// them at start-up.
#pragma once
#include "script/registry.h"

namespace vx::pack {

/// family animation_pack
/// title: 动画包 · Animation packs
/// about: VXPAK files (written by `vxtool vxpak`): frame images with two
///  integers each, read by an animation library of scripts. A wrong password
///  (letter case counts) shows the message box "pak包密码错误" and `loadvxpak`
///  returns nothing (nil); a pack without a password opens with any. VXPAK 动画包文件，由
///  `vxtool vxpak` 生成。
/// example:
///  local 包, 数量, 起, 止, 值1, 值2 = loadvxpak("hero.pak", "密码")
///  if 包 then                                 -- nil: missing file or wrong password (a message box says which)
///    local 帧 = {}
///    for i = 1, 数量 do 帧[i] = loadpic(包, 起[i], 止[i], 0) end
///  end
script::ScriptFunctions animation_pack_functions();

/// family pack_file
/// title: 资源包 · Pack files
/// about: Files of named entries (texts, encrypted texts, packed data) that
///  scripts write and read; `vxtool pack` writes them from a folder or a
///  `NAME=VALUE` list. A wrong password is not detected: `ReadText_pack_p`
///  then returns the wrongly decrypted bytes (up to the first zero byte, nil
///  when that is empty), so store a known text beside secrets to check one. 由命名条目组成的资源包文件，可用 `vxtool
///  pack` 生成。
/// example:
///  local 包 = Init_pack()
///  Create_pack(包, "save.pak")
///  WriteText_pack(包, "关卡", "3")
///  WriteText_pack_p(包, "秘密", "密码", "宝藏在树下")
///  Save_pack(包)
///  Close_pack(包)
///  Open_pack(包, "save.pak")
///  print(ReadText_pack(包, "关卡"), ReadText_pack_p(包, "秘密", "密码"))  -- 3  宝藏在树下
script::ScriptFunctions pack_file_functions();

/// family map
/// title: 地图 · Map data
/// about: Map files (written by `vxtool map`): a material library of images and
///  layers of sprites. 地图文件（由 `vxtool map` 生成）：素材库与多层精灵。
/// example:
///  local 层数 = C_加载地图数据("world.map")
///  for _, s in ipairs(读入层数据(1) or {}) do
///    local 纹理 = 取地图纹理(s.ui)             -- draw it at s.x, s.y (mirrored when s.w or s.h)
///  end
script::ScriptFunctions map_functions();

}  // namespace vx::pack
