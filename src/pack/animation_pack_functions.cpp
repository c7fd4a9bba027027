// Script functions of animation packs: loadvxpak opens a pack and returns its
// index, loadpic turns one frame of an open pack into a texture.
#include "pack/animation_pack.h"
#include "engine/texture.h"
#include "pack/families.h"
#include "pack/pack_state.h"
#include "textbase/encoding.h"
#include "platform/message_box.h"
#include "script/args.h"

namespace vx::pack {
namespace {

int loadvxpak(lua_State* L) {
  const std::string path = script::arg_text(L, 1);
  const std::string password = script::arg_text(L, 2);
  OpenedAnimationPack pack = open_animation_pack(path, password);
  switch (pack.status) {
    case AnimationPackStatus::opened:
      break;
    case AnimationPackStatus::cannot_open:
      platform::error_box(textbase::gbk("无法打开pak文件:") + path + textbase::gbk("\r\n检查文件是否被占用!"), textbase::gbk("错误"));
      return 0;
    case AnimationPackStatus::wrong_password:
      platform::error_box(path + textbase::gbk("\r\npak包密码错误"), textbase::gbk("错误"));
      return 0;
    case AnimationPackStatus::missing:
    case AnimationPackStatus::malformed:
      return 0;
  }
  const int32_t handle = pack::state().animation_packs.create(std::move(pack.file));
  script::push_int(L, handle);
  script::push_int(L, pack.index.count());
  script::push_array(L, pack.index.starts);
  script::push_array(L, pack.index.ends);
  script::push_array(L, pack.index.first_values);
  script::push_array(L, pack.index.second_values);
  return 6;
}

int loadpic(lua_State* L) {
  std::string image;
  if (auto* file = script::handle_arg(L, 1, pack::state().animation_packs))
    image = read_animation_frame(**file, script::arg_int(L, 2), script::arg_int(L, 3));
  const uint32_t colour_key = static_cast<uint32_t>(script::arg_int(L, 4));
  script::push_int(L, engine::load_texture(image, colour_key));
  return 1;
}

const script::ScriptFunction kFunctions[] = {
    /// args: path: text, password: text
    /// results: pack: integer, count: integer, starts: table, ends: table, values1: table, values2: table
    /// zh: 打开动画包并校验密码，返回句柄、图片数，以及每张图片的起止位置和两个附带整数；失败时无返回值（nil）。
    /// en: Opens an animation pack and checks its password; returns its handle, the image count, each image's start and
    ///  end offsets and its two values; nothing (nil) on failure.
    {"loadvxpak", loadvxpak, script::Results::or_none(6)},
    /// args: pack: integer, start: integer, end: integer, colour_key: integer
    /// results: texture
    /// zh: 从已打开的动画包读取 [start, end) 处的图片生成纹理；失败返回 0。
    /// en: Makes a texture from the image at [start, end) of an open pack; 0 on failure.
    {"loadpic", loadpic, 1},
};

}  // namespace

script::ScriptFunctions animation_pack_functions() { return kFunctions; }

}  // namespace vx::pack
