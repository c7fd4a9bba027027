// Script functions of map data: load a map (its materials become textures),
// clear it, read one layer as a table of sprites, get a material texture.
#include "pack/families.h"
#include "pack/map_textures.h"
#include "pack/pack_state.h"
#include "textbase/encoding.h"
#include "script/args.h"
#include "script/script_host.h"
#include "script/table_builder.h"

namespace vx::pack {
namespace {

int load_map(lua_State* L) {
  script::push_int(L, pack::state().map.load(script::arg_text(L, 1), map_textures()));
  return 1;
}

int clear_map(lua_State* L) {
  pack::state().map.clear(map_textures());
  return 0;
}

int read_layer(lua_State* L) {
  const std::string key = script::arg_text(L, 1);
  auto sprites = pack::state().map.layer(key);
  if (!sprites) {
    if (script::host().debug) script::host().editor.append(textbase::gbk("加载地图层错误！  层号->") + key + "\r\n");
    return 0;
  }
  script::TableBuilder result(L);
  result.create();
  for (size_t i = 0; i < sprites->size(); ++i) {
    const MapSprite& s = (*sprites)[i];
    script::TableBuilder sprite(L);
    sprite.create();
    sprite.set("x", s.x);
    sprite.set("y", s.y);
    sprite.set("w", s.w);
    sprite.set("h", s.h);
    sprite.set("ui", s.ui);
    result.set(static_cast<double>(i + 1), sprite);
    lua_pop(L, 1);
  }
  return 1;
}

int map_texture(lua_State* L) {
  script::push_int(L, pack::state().map.texture(script::arg_int(L, 1)));
  return 1;
}

const script::ScriptFunction kFunctions[] = {
    /// args: path: text
    /// results: layers: integer
    /// zh: 加载地图文件并把素材图片生成纹理，返回层数；再次加载前先调用 C_清理地图数据。
    /// en: Loads a map file and makes textures of its materials; returns the layer count. Clear the previous map first.
    {"C_加载地图数据", load_map, 1},
    /// args: –
    /// results: none
    /// zh: 关闭地图文件并删除地图纹理。
    /// en: Closes the map file and deletes the map's textures.
    {"C_清理地图数据", clear_map, 0},
    /// args: layer: text
    /// results: table or nil
    /// zh: 返回一层的精灵表 {x=, y=, w=水平翻转, h=垂直翻转, ui=素材号}；层不存在时无返回值。
    /// en: The layer's sprites as tables {x, y, w = mirrored horizontally, h = mirrored vertically, ui = material};
    ///  nothing for an unknown layer.
    {"读入层数据", read_layer, script::Results::or_none(1)},
    /// args: material: integer
    /// results: texture
    /// zh: 素材号对应的纹理。
    /// en: The texture of a material number.
    {"取地图纹理", map_texture, 1},
};

}  // namespace

script::ScriptFunctions map_functions() { return kFunctions; }

}  // namespace vx::pack
