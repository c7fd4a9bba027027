// Texture-text and bitmap-font script functions without a window: handles,
// measuring, bad arguments, when a text renders again. Drawing is covered by
// the game tests.
#include <gtest/gtest.h>

#include <functional>

#include "lua_fixture.h"
#include "image/bitmap.h"
#include "platform/files.h"
#include "text/text_state.h"
#include "text/text_view.h"
#include "text/texture_text.h"

TEST_F(LuaTest, LineBreakFunctionGivesCrLf) { EXPECT_EQ(eval("C_换行符()"), "\r\n"); }

TEST_F(LuaTest, TextureTextHandlesCountUpAndBadHandlesDoNothing) {
  EXPECT_EQ(eval("C_纹理字创建('黑体', 20, true, 0)"), "1");
  EXPECT_EQ(eval("C_纹理字创建('no such font', 0, false, 15)"), "2");
  run("C_纹理字显示(0, 1, 1, 'x', -1) C_纹理字显示(3, 1, 1, 'x', -1) C_置画刷(9) C_置阴影画刷(-1, 2, 0, 0)"
      "C_置纹理画刷(5, 'x.png') C_纹理字高频(7, true) C_纹理字销毁(99) C_纹理字显示() C_纹理字销毁()");
  EXPECT_EQ(eval("C_纹理字取纹理(42, 'abc')"), "0");
  EXPECT_EQ(vx::text::state().texture_texts.count(), 2);
}

TEST_F(LuaTest, BitmapFontMeasuresWithoutAWindow) {
  EXPECT_EQ(eval("C_创建文字('宋体', 16, false, false, true)"), "1");
  EXPECT_EQ(eval("C_创建文字('宋体', 0, false, false, true)"), "2");
  EXPECT_EQ(eval("C_文字取宽(1, '')"), "0");
  const int ab = std::stoi(eval("C_文字取宽(1, 'AB')"));
  EXPECT_GT(ab, 8);
  EXPECT_EQ(std::stoi(eval("C_文字取宽(1, 'ABAB')")), 2 * ab);
  EXPECT_EQ(eval("C_文字取宽(1, '中')"), "16");  // a Chinese character is one em wide
  EXPECT_EQ(eval("C_文字取高(1)"), "16");        // SimSun's line is one em high
  // No font made: the handle exists and measures 0; so do unknown handles.
  EXPECT_EQ(eval("C_文字取宽(2, 'AB')"), "0");
  EXPECT_EQ(eval("C_文字取高(2)"), "0");
  EXPECT_EQ(eval("C_文字取高(77)"), "0");
  EXPECT_EQ(eval("C_文字取高(4294967297)"), "0");  // handles are not wrapped to 32 bits
  run("C_文字显示(1, 10.9, -3.7, 'A', -1) C_文字显示(5) C_文字销毁(1) C_文字销毁(0)");
  EXPECT_EQ(eval("C_文字取宽(1, 'AB')"), "0");
}

TEST(TextureText, FontHeightEnlargementAndStoredMeasure) {
  vx::text::TextureText plain(vx::textbase::gbk("黑体"), 20, true, 0);
  vx::text::TextureText yahei(vx::textbase::gbk("微软雅黑"), 20, true, 0);
  vx::text::TextureText unknown_size(vx::textbase::gbk("黑体"), -5, true, 0);
  EXPECT_EQ(plain.font_height(), 20.0f);
  EXPECT_FLOAT_EQ(plain.half_height(), plain.font_height() / 2);
  EXPECT_FALSE(plain.enlarged());
  EXPECT_TRUE(yahei.enlarged());
  auto s = plain.bitmap_size_for("abcd");
  EXPECT_EQ(s.width, static_cast<int32_t>(static_cast<double>(plain.half_height()) * 4));
  EXPECT_EQ(s.height, static_cast<int32_t>(plain.font_height()));
  auto big = yahei.bitmap_size_for("abcd");
  auto base = vx::text::bitmap_size(yahei.font_height(), yahei.half_height(), 1, 4, false);
  EXPECT_EQ(big.width, static_cast<int32_t>(base.width + base.width / 10.0));
  EXPECT_EQ(big.height, static_cast<int32_t>(base.height + base.height / 10.0));
  EXPECT_EQ(unknown_size.font_height(), 0.0f);
  EXPECT_EQ(unknown_size.bitmap_size_for("abcd"), (vx::text::BitmapSize{0, 0}));
}

// Bitmap sizes of "中文ABC" (7 bytes, one line) as Windows gives them: the
// font height is the Windows font's line spacing at the em size, whatever
// face stands in for it here.
TEST(TextureText, BitmapSizesFollowTheWindowsFonts) {
  struct Case {
    const char* family;
    vx::text::BitmapSize at12, at16, at24;
  } cases[] = {
      {"宋体", {42, 12}, {56, 16}, {84, 24}},
      {"SimSun", {42, 12}, {56, 16}, {84, 24}},
      {"新宋体", {42, 12}, {56, 16}, {84, 24}},
      {"黑体", {42, 12}, {56, 16}, {84, 24}},
      {"SimHei", {42, 12}, {56, 16}, {84, 24}},
      {"楷体", {42, 12}, {56, 16}, {84, 24}},
      {"仿宋", {42, 12}, {56, 16}, {84, 24}},
      {"隶书", {42, 12}, {56, 16}, {84, 24}},
      {"幼圆", {42, 12}, {56, 16}, {84, 24}},
      {"微软雅黑", {60, 16}, {80, 23}, {121, 34}},  // 1.3198 em, then 10 % larger
      {"Arial", {48, 13}, {64, 18}, {96, 27}},
      {"Times New Roman", {48, 13}, {64, 18}, {96, 27}},
      {"Courier New", {47, 13}, {63, 18}, {95, 27}},
      {"Tahoma", {50, 14}, {67, 19}, {101, 28}},
      {"Verdana", {51, 14}, {68, 19}, {102, 29}},
  };
  for (const Case& c : cases) {
    const std::pair<int32_t, vx::text::BitmapSize> sizes[] = {{12, c.at12}, {16, c.at16}, {24, c.at24}};
    for (const auto& [size, expected] : sizes) {
      vx::text::TextureText t(vx::textbase::gbk(c.family), size, true, 0);
      EXPECT_EQ(t.bitmap_size_for(vx::textbase::gbk("中文ABC")), expected) << c.family << " " << size;
    }
  }
}

TEST(TextureText, TextureBrushTilesTheDecodedImage) {
  auto brush = vx::text::load_texture_brush(std::string(VX_FIXTURES) + "/images/png_rgba.png");
  ASSERT_TRUE(brush);
  vx::image::Bitmap image;
  ASSERT_TRUE(image.load(vx::platform::read_native_file(std::string(VX_FIXTURES) + "/images/png_rgba.png").value(), false));
  for (int y = 0; y < 2 * image.height(); ++y)
    for (int x = 0; x < 2 * image.width(); ++x)
      EXPECT_EQ(brush->colour_at(x, y), image.pixel(x % image.width(), y % image.height()));
  EXPECT_FALSE(vx::text::load_texture_brush("missing.png"));
  EXPECT_FALSE(vx::text::load_texture_brush(std::string(VX_FIXTURES) + "/images/make.sh"));
}

// When display() renders again: a new text or brush does, the same text,
// an empty text, a position beyond the view and a released object do not.
// Without a window no texture is made, but the decisions are the same.
TEST(TextureText, RendersOnlyWhenTheTextOrBrushChanges) {
  using vx::text::Brush;
  vx::text::TextureText t(vx::textbase::gbk("黑体"), 20, true, 0);
  const vx::text::ViewSize view{320, 240};
  struct Step {
    const char* name;
    std::function<void()> act;
    uint64_t renderings;
  } steps[] = {
      {"first", [&] { t.display(0, 0, "abc", 0xFFFFFFFF, view); }, 1},
      {"same", [&] { t.display(0, 0, "abc", 0xFFFFFFFF, view); }, 0},
      {"white brush", [&] { t.set_brush(vx::text::Brush::solid(0xFFFFFFFF)); t.display(0, 0, "abc", 0xFFFFFFFF, view); }, 1},
      {"hatch", [&] { t.set_brush(vx::text::Brush::hatch(3, 0xFFFFFFFF, 0)); t.display(0, 0, "abc", 0xFFFFFFFF, view); }, 1},
      {"texture brush", [&] { t.set_brush(vx::text::load_texture_brush("none.bmp")); t.display(0, 0, "abc", 0xFFFFFFFF, view); }, 1},
      {"changed", [&] { t.display(0, 0, "abd", 0xFFFFFFFF, view); }, 1},
      {"empty", [&] { t.display(0, 0, "", 0xFFFFFFFF, view); }, 0},
      {"beyond", [&] { t.display(321, 0, "xyz", 0xFFFFFFFF, view); }, 0},
      {"unchanged", [&] { t.display(0, 0, "abd", 0xFFFFFFFF, view); }, 0},
      {"released", [&] { t.release(); t.display(0, 0, "abd", 0xFFFFFFFF, view); }, 0},
      {"after release", [&] { t.display(0, 0, "abe", 0xFFFFFFFF, view); }, 1},
  };
  for (const Step& step : steps) {
    const uint64_t before = t.renderings();
    step.act();
    EXPECT_EQ(t.renderings() - before, step.renderings) << step.name;
  }
}
