// Script functions of image objects. Handles outside the image table do
// nothing and give 0.
#include "engine/screen_capture.h"
#include "engine/texture.h"
#include "image/bitmap.h"
#include "image/bitmap_texture.h"
#include "image/families.h"
#include "image/image_state.h"
#include "platform/files.h"
#include "script/args.h"
#include "script/debug_output.h"

namespace vx::image {
namespace {

using namespace script;

Bitmap* image_at(lua_State* L, int i) { return handle_arg(L, i, image::state().images); }

// Pixel values reach scripts as signed 32-bit integers, as they always have.
void push_argb(lua_State* L, uint32_t argb) { push_int(L, static_cast<int32_t>(argb)); }

int create_from_file(lua_State* L) {
  const std::string path = arg_text(L, 1);
  const bool effect = arg_bool(L, 2);
  const int32_t handle = image::state().images.create();
  image::state().images.find(handle)->load(platform::read_file(path, codec::kMaxImageFileBytes).value_or(""), effect);
  push_int(L, handle);
  return 1;
}

int create_from_screen(lua_State* L) {
  const bool effect = arg_bool(L, 1);
  const int32_t handle = image::state().images.create();
  image::state().images.find(handle)->load(engine::capture_screen(0, 0, 0, 0), effect);
  push_int(L, handle);
  return 1;
}

int save_to_file(lua_State* L) {
  Bitmap* b = image_at(L, 1);
  if (b && !platform::write_file(arg_text(L, 2), b->encode_own())) script::report_failed_write(arg_text(L, 2));
  return 0;
}

int save_as_texture(lua_State* L) {
  Bitmap* b = image_at(L, 1);
  push_int(L, b ? texture_from_bitmap(*b) : 0);
  return 1;
}

int gaussian_blur(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->blur_effect(static_cast<float>(arg_number(L, 2)), arg_bool(L, 3));
  return 0;
}

int box_blur(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->box_blur(arg_int(L, 2), arg_bool(L, 3), arg_int(L, 4));
  return 0;
}

int replace_colour(lua_State* L) {
  if (Bitmap* b = image_at(L, 1))
    b->replace_colour(static_cast<uint32_t>(arg_int(L, 2)), static_cast<uint32_t>(arg_int(L, 3)));
  return 0;
}

int get_colour(lua_State* L) {
  Bitmap* b = image_at(L, 1);
  push_argb(L, b ? b->pixel(arg_int(L, 2), arg_int(L, 3)) : 0);
  return 1;
}

int set_colour(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->set_pixel(arg_int(L, 2), arg_int(L, 3), static_cast<uint32_t>(arg_int(L, 4)));
  return 0;
}

int invert(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->invert();
  return 0;
}

int flip(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->flip(arg_bool(L, 2), arg_bool(L, 3));
  return 0;
}

// The pixel of a bitmap given by its address, which must be one of the
// image table's bitmaps (any other address reads as nothing): alpha, blue,
// green, red.
int point_argb(lua_State* L) {
  const auto address = static_cast<uint64_t>(arg_int64(L, 1));
  uint32_t p = 0;
  const HandleTable<Bitmap>& images = image::state().images;
  for (int32_t h = 1; h <= images.count(); ++h) {
    const Bitmap* b = images.find(h);
    if (reinterpret_cast<uintptr_t>(b) == address) p = b->pixel(arg_int(L, 2), arg_int(L, 3));
  }
  push_int(L, p >> 24);
  push_int(L, p & 0xFF);
  push_int(L, p >> 8 & 0xFF);
  push_int(L, p >> 16 & 0xFF);
  return 4;
}

int grey(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->grey();
  return 0;
}

// Crop takes a rectangle and changes nothing, as games have always seen it.
int crop(lua_State*) { return 0; }

int scale(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->scale(arg_int(L, 2), arg_int(L, 3));
  return 0;
}

int get_width(lua_State* L) {
  Bitmap* b = image_at(L, 1);
  push_int(L, b ? b->width() : 0);
  return 1;
}

int get_height(lua_State* L) {
  Bitmap* b = image_at(L, 1);
  push_int(L, b ? b->height() : 0);
  return 1;
}

int destroy(lua_State* L) {
  if (Bitmap* b = image_at(L, 1)) b->free();
  return 0;
}

constexpr ScriptFunction kFunctions[] = {
    /// args: path: text, effect: boolean
    /// results: handle
    /// zh: 从图片文件创建图片对象；effect 为 true 时允许高斯模糊（C_图高斯）。
    /// en: Creates an image from a file; effect enables the blur of C_图高斯.
    {"C_图创建L", create_from_file, 1},
    /// args: effect: boolean
    /// results: handle
    /// zh: 由当前画面截图创建图片对象。
    /// en: Creates an image from a capture of the presented frame.
    {"C_图创建J", create_from_screen, 1},
    /// args: handle, path: text
    /// results: none
    /// zh: 按图片原来的格式（BMP、PNG、JPEG、GIF）保存到文件；新建、缩放过的图片及 ICO、TGA 保存为空文件。
    /// en: Saves the image to a file in the format it was loaded from (BMP, PNG, JPEG, GIF); created or scaled images,
    ///  icons and TGA files save as empty files.
    {"C_图保存L", save_to_file, 0},
    /// args: handle
    /// results: texture
    /// zh: 把图片转成纹理。
    /// en: Turns the image into a texture.
    {"C_图保存W", save_as_texture, 1},
    /// args: handle, radius: number, expand_edge: boolean
    /// results: none
    /// zh: 高斯模糊（图片须以 effect 创建）。
    /// en: Gaussian blur (the image must have been created with effect).
    {"C_图高斯", gaussian_blur, 0},
    /// args: handle, passes: integer, diagonals: boolean, bias: integer
    /// results: none
    /// zh: 方框模糊若干遍。
    /// en: Box blur, repeated passes times.
    {"C_图高斯B", box_blur, 0},
    /// args: handle, from: integer, to: integer
    /// results: none
    /// zh: 把等于 from 的像素换成 to。
    /// en: Replaces every pixel equal to from with to.
    {"C_图滤色", replace_colour, 0},
    /// args: handle, x: integer, y: integer
    /// results: pixel: integer
    /// zh: 取像素颜色（0xAARRGGBB）。
    /// en: The pixel at (x, y) as 0xAARRGGBB.
    {"C_图取色", get_colour, 1},
    /// args: handle, x: integer, y: integer, pixel: integer
    /// results: none
    /// zh: 设置像素颜色（0xAARRGGBB）。
    /// en: Sets the pixel at (x, y) to 0xAARRGGBB.
    {"C_图置色", set_colour, 0},
    /// args: handle
    /// results: none
    /// zh: 反色。
    /// en: Inverts the colours.
    {"C_图反色", invert, 0},
    /// args: handle, horizontal: boolean, vertical: boolean
    /// results: none
    /// zh: 水平和/或垂直翻转。
    /// en: Flips horizontally and/or vertically.
    {"C_图翻转", flip, 0},
    /// args: bitmap_address: integer, x: integer, y: integer
    /// results: a: integer, b: integer, g: integer, r: integer
    /// zh: 按位图对象地址（不是句柄）取像素分量：透明度、蓝、绿、红；失败全为 0。
    /// en: A pixel's alpha, blue, green and red from a bitmap's address (not a handle); all 0 on failure.
    {"C_点取ARGB", point_argb, 4},
    /// args: handle
    /// results: none
    /// zh: 转为灰度。
    /// en: Turns the image grey.
    {"C_图黑白", grey, 0},
    /// args: handle, x: integer, y: integer, width: integer, height: integer
    /// results: none
    /// zh: 保留的兼容函数，不产生效果。
    /// en: Kept for compatibility; has no effect.
    {"C_图裁剪", crop, 0},
    /// args: handle, width: integer, height: integer
    /// results: none
    /// zh: 缩放到新尺寸。
    /// en: Scales the image to a new size.
    {"C_图缩放", scale, 0},
    /// args: handle
    /// results: integer
    /// zh: 图片宽度。
    /// en: The image width.
    {"C_图取宽", get_width, 1},
    /// args: handle
    /// results: integer
    /// zh: 图片高度。
    /// en: The image height.
    {"C_图取高", get_height, 1},
    /// args: handle
    /// results: none
    /// zh: 释放图片；句柄保留，宽高变为 0。
    /// en: Frees the image; the handle stays, width and height read 0.
    {"C_图销毁", destroy, 0},
};

}  // namespace

script::ScriptFunctions image_functions() { return kFunctions; }

}  // namespace vx::image
