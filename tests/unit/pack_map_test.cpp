/*
 * Tests MapData, which loads a map archive. Its 素材库 entry holds materials that become textures
 * through the MapTextures callbacks. Its 层数据 archive holds a 层数 count and one archive per layer,
 * and each layer's 精灵数 count and numbered sprite archives become a list of MapSprite. Maps come
 * from write_map, or are built by hand from Archives for entries write_map never writes. Loading
 * again or clearing deletes the earlier textures through the remove callback. A load that fails
 * returns 0 and leaves the map empty.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format/archive.h"
#include "lua_fixture.h"
#include "pack/map_data.h"
#include "script/script_host.h"
#include "pack_test_files.h"

using vx::textbase::gbk;
using vx::pack::MapData;
using vx::pack::MapSprite;
using vx::pack::MemoryStore;

namespace {

// Texture services that record what the map asks for.
struct FakeTextures {
  // Records each image passed to the load callback, in call order; its size numbers the next
  // texture.
  std::vector<std::string> loaded;
  std::vector<uint32_t> removed;
  vx::pack::MapTextures services{
      [this](std::string_view image) {
        loaded.emplace_back(image);
        // Returns 0 for "bad" and otherwise 100 plus the calls so far, giving 101, 102, 0, 104,
        // 105 for five_images.
        return image == "bad" ? 0u : static_cast<uint32_t>(100 + loaded.size());
      },
      [this](uint32_t t) { removed.push_back(t); },
  };
};

// The third image is "bad", so the map gets an unusable 0 texture in the middle.
std::vector<std::pair<std::string, std::string>> five_images() {
  return {{"a.png", "img1"}, {"b.png", "img2"}, {"c.png", "bad"}, {"d.png", "img4"}, {"e.png", "img5"}};
}

// Defines three layers with the second one empty. Each sprite lists x, y, w, h, ui in the order
// the first test reads them back.
const std::vector<std::vector<MapSprite>> kLayers = {
    {{1.5, 2, true, false, 7}, {-3, 4, false, true, 0}},
    {},
    {{10, 20, true, true, 3}},
};

std::unique_ptr<MemoryStore> store(std::string bytes) { return std::make_unique<MemoryStore>(std::move(bytes)); }

// A layer-data archive built by hand, for entries vxtool never writes.
std::string map_with_layer_data(vx::format::Archive& layer_data) {
  // Builds a map whose only entry is 层数据, with no materials.
  vx::format::Archive map;
  map.add(gbk("层数据"), layer_data.save());
  return map.save();
}

}  // namespace

TEST(MapData, LoadsMaterialsAsTexturesInOrderAndReadsLayers) {
  FakeTextures fake;
  MapData map;
  // Load returns the layer count, 3, and asks for the images in material order.
  EXPECT_EQ(map.load(store(vx::pack::write_map(five_images(), kLayers)), fake.services), 3);
  EXPECT_EQ(fake.loaded, (std::vector<std::string>{"img1", "img2", "bad", "img4", "img5"}));
  EXPECT_EQ(map.textures(), (std::vector<uint32_t>{101, 102, 0, 104, 105}));
  // Textures are numbered from 1; 0 and 6 fall outside the five and give 0.
  EXPECT_EQ(map.texture(1), 101u);
  EXPECT_EQ(map.texture(5), 105u);
  EXPECT_EQ(map.texture(0), 0u);
  EXPECT_EQ(map.texture(6), 0u);

  auto first = map.layer("1");
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 2u);
  EXPECT_EQ((*first)[0].x, 1.5);
  EXPECT_EQ((*first)[0].y, 2);
  EXPECT_TRUE((*first)[0].w);
  EXPECT_FALSE((*first)[0].h);
  EXPECT_EQ((*first)[0].ui, 7);
  EXPECT_EQ((*first)[1].x, -3);
  EXPECT_TRUE((*first)[1].h);
  // An empty layer is present with no sprites, while layer 4 does not exist.
  EXPECT_EQ(map.layer("2")->size(), 0u);
  EXPECT_FALSE(map.layer("4"));

  // Clearing deletes every texture, the unusable one's 0 included, in order.
  map.clear(fake.services);
  EXPECT_EQ(fake.removed, (std::vector<uint32_t>{101, 102, 0, 104, 105}));
  EXPECT_TRUE(map.textures().empty());
  EXPECT_FALSE(map.layer("1"));
  map.clear(fake.services);  // nothing loaded: nothing deleted
  EXPECT_EQ(fake.removed.size(), 5u);
}

TEST(MapData, LoadingASecondMapReplacesTheFirstCleanly) {
  FakeTextures fake;
  MapData map;
  map.load(store(vx::pack::write_map(five_images(), kLayers)), fake.services);
  // Before loading, the second map deletes the five old textures. The new texture is 106 because
  // the fake has now loaded six images.
  EXPECT_EQ(map.load(store(vx::pack::write_map({{"x", "only"}}, {{}})), fake.services), 1);
  EXPECT_EQ(fake.removed, (std::vector<uint32_t>{101, 102, 0, 104, 105}));
  EXPECT_EQ(map.textures(), (std::vector<uint32_t>{106}));
  EXPECT_FALSE(map.layer("3"));
}

TEST(MapData, LayerCountIsTheStoredNumberWhateverTheEntries) {
  FakeTextures fake;
  MapData map;
  // write_map's third argument stores a count of 3 with no layer entries, and load reports that
  // number.
  EXPECT_EQ(map.load(store(vx::pack::write_map({}, {}, 3)), fake.services), 3);
  EXPECT_FALSE(map.layer("1"));

  vx::format::Archive layers;
  layers.add_text(gbk("层数"), "-2.9");
  // A fractional count truncates toward zero, so "-2.9" gives -2.
  EXPECT_EQ(map.load(store(map_with_layer_data(layers)), fake.services), -2);
  layers.clear();
  layers.add_text(gbk("层数"), "1e20");
  // A count too large for 32 bits clamps to INT32_MAX.
  EXPECT_EQ(map.load(store(map_with_layer_data(layers)), fake.services), INT32_MAX);
}

TEST(MapData, SpritesWithOddEntries) {
  vx::format::Archive upper, partial, layer, layers;
  // 水平 feeds w and 垂直 feeds h. x holds full-width digits in GBK that still read as 12.
  upper.add_text(gbk("水平"), "TRUE");
  upper.add_text(gbk("垂直"), "true");
  upper.add_text("x", gbk("１２"));
  partial.add_text("ui", "9");
  // The count is 4 while sprite 2 is not an archive and sprite 3 is missing; both become zeroed
  // sprites.
  layer.add_text(gbk("精灵数"), "4");
  layer.add("1", upper.save());
  layer.add("2", "not an archive");
  layer.add("4", partial.save());
  layers.add(gbk("层数"), "1");
  layers.add("1", layer.save());

  FakeTextures fake;
  MapData map;
  map.load(store(map_with_layer_data(layers)), fake.services);
  auto sprites = map.layer("1");
  ASSERT_TRUE(sprites);
  ASSERT_EQ(sprites->size(), 4u);
  EXPECT_FALSE((*sprites)[0].w);  // upper-case TRUE is not true
  EXPECT_TRUE((*sprites)[0].h);
  EXPECT_EQ((*sprites)[0].x, 12);
  for (int i : {1, 2}) {  // not an archive, missing: zeros and false
    EXPECT_EQ((*sprites)[i].x, 0);
    EXPECT_EQ((*sprites)[i].ui, 0);
    EXPECT_FALSE((*sprites)[i].w || (*sprites)[i].h);
  }
  EXPECT_EQ((*sprites)[3].ui, 9);
}

TEST(MapData, DamagedSpriteCountsCannotOutgrowTheLayer) {
  vx::format::Archive layer, layers;
  // The count claims two billion sprites, but the layer archive has two entries, so the layer gets
  // two sprites.
  layer.add_text(gbk("精灵数"), "2000000000");
  layer.add("1", "");
  layers.add(gbk("层数"), "1");
  layers.add("1", layer.save());
  // A layer entry that is not an archive gives an empty layer, not a missing one.
  layers.add("2", "junk");
  FakeTextures fake;
  MapData map;
  map.load(store(map_with_layer_data(layers)), fake.services);
  EXPECT_EQ(map.layer("1")->size(), 2u);  // no more sprites than the layer's entries
  EXPECT_EQ(map.layer("2")->size(), 0u);
}

TEST(MapData, FilesThatAreNotMapsLoadEmpty) {
  ScratchDir dir;
  FakeTextures fake;
  MapData map;
  const std::string not_archives = [] {
    vx::format::Archive m;
    m.add(gbk("素材库"), "not an archive");
    m.add(gbk("层数据"), "nor this");
    return m.save();
  }();
  for (const std::string& path : {dir.file("missing.map"), dir.write("text.map", "hello"), dir.write("plain.map", not_archives)}) {
    // Each round first loads a full map, so the checks also show that a failed load clears it.
    map.load(store(vx::pack::write_map(five_images(), kLayers)), fake.services);
    EXPECT_EQ(map.load(path, fake.services), 0) << path;
    EXPECT_TRUE(map.textures().empty());
    EXPECT_FALSE(map.layer("1"));
  }
}

TEST(MapData, ReadOnlyMapFilesLoad) {
  ScratchDir dir;
  std::string path = dir.write("ro.map", vx::pack::write_map(five_images(), kLayers));
  chmod(path.c_str(), 0444);
  FakeTextures fake;
  MapData map;
  // Loading needs only read access to the file.
  EXPECT_EQ(map.load(path, fake.services), 3);
  EXPECT_EQ(map.textures().size(), 5u);
}

TEST_F(LuaTest, ReadLayerBuildsSpriteTablesAndReportsMissingLayers) {
  ScratchDir dir;
  std::string path = dir.write("m.map", vx::pack::write_map({}, kLayers));
  // From Lua, C_加载地图数据 returns the layer count. The map has no materials, so texture 1 is 0.
  run("n = C_加载地图数据('" + path + "')");
  EXPECT_EQ(eval("n"), "3");
  EXPECT_EQ(eval("取地图纹理(1)"), "0");
  // Layers can be named by number or by string.
  run("a = 读入层数据(1)\nb = 读入层数据('1')");
  for (const char* t : {"a", "b"}) {
    std::string T = t;
    EXPECT_EQ(eval("#" + T), "2");
    EXPECT_EQ(eval(T + "[1].x .. ',' .. " + T + "[1].y .. ',' .. tostring(" + T + "[1].w) .. ',' .. tostring(" + T + "[1].h) .. ',' .. " + T + "[1].ui"), "1.5,2,true,false,7");
  }
  // Each call builds new sprite tables.
  EXPECT_EQ(eval("a ~= b"), "true");  // fresh tables each call
  // An empty layer gives an empty table, while a missing layer returns no values.
  EXPECT_EQ(eval("next(读入层数据(2)) == nil"), "true");

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The pipe's write end becomes the editor channel, so the test can read back what is reported.
  vx::script::host().editor.open(fds[1]);
  // With debug off a missing layer is reported nowhere.
  EXPECT_EQ(eval("select('#', 读入层数据(9))"), "0");  // packaged mode: nothing reported
  vx::script::host().debug = true;
  EXPECT_EQ(eval("select('#', 读入层数据('x9'))"), "0");
  close(fds[1]);
  char buf[200];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  // Only the x9 report reaches the pipe, in GBK and ending in CR LF.
  EXPECT_EQ(std::string(buf, n > 0 ? n : 0), gbk("加载地图层错误！  层号->x9\r\n"));

  // After clearing, the layer is gone, and a missing map file loads as 0 layers.
  run("C_清理地图数据()");
  EXPECT_EQ(eval("select('#', 读入层数据(1))"), "0");
  EXPECT_EQ(eval("C_加载地图数据('" + dir.file("none.map") + "')"), "0");
}
