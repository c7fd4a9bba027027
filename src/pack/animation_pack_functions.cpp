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
    {"loadvxpak", loadvxpak, script::Results::or_none(6)},
    {"loadpic", loadpic, 1},
};

}  // namespace

script::ScriptFunctions animation_pack_functions() { return kFunctions; }

}  // namespace vx::pack
