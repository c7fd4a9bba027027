// The script-function families of the image module, each declared under its
// description for docs/script-api.md (each function's description stands
// above its row in the family's table). boot/script_library.cpp registers
// them at start-up.
#pragma once
#include "script/registry.h"

namespace vx::image {

/// family image
/// title: 图片 · Image objects
/// about: 32-bit images that scripts load, capture, edit, save and turn into
///  textures. Pixels are `0xAARRGGBB`. 可读取、截取、编辑、保存并转成纹理的 32 位图片。
/// example:
///  local 图 = C_图创建L("photo.png", false)
///  local 像素 = C_图取色(图, 0, 0)              -- 0xAARRGGBB, as a signed 32-bit number
///  print(C_图取宽(图), C_图取高(图), string.format("%08X", 像素 % 2^32))
///  C_图保存L(图, "copy.png")
///  C_图销毁(图)
script::ScriptFunctions image_functions();

}  // namespace vx::image
