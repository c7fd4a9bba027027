// Script functions of textures: loadimg, loadimg_add, C_置纹理质量, C_截图.
#include "engine/engine_functions.h"
#include "engine/engine_state.h"
#include "engine/screen_capture.h"
#include "engine/texture.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "codec/image_codec.h"
#include "platform/message_box.h"
#include "platform/process_memory.h"
#include "script/args.h"
#include "script/debug_output.h"
#include "script/script_host.h"
#include "script/script_position.h"

namespace vx::engine {
namespace {

using namespace script;

// A missing image file: to the editor in debug mode, else a message box;
// a second line names the script line that asked for it.
void report_missing_image(lua_State* L, const std::string& path) {
  ScriptHost& host = script::host();
  const std::string position = script_position(L);
  const std::string where = position.empty() ? "" : textbase::gbk("调用位置: ") + position;
  if (host.debug) {
    host.editor.append(textbase::gbk(">>>[错误] 图片文件不存在:") + path + "<<<\r\n" +
                       (where.empty() ? "" : where + "\r\n"));
  } else {
    platform::error_box(textbase::gbk("图片文件不存在:\r\n") + path + (where.empty() ? "" : "\r\n" + where),
                        textbase::gbk("错误"));
  }
}

int load_image(lua_State* L) {
  const std::string path = arg_text(L, 1);
  const uint32_t key = static_cast<uint32_t>(arg_int(L, 2));
  std::optional<std::string> bytes = platform::read_file(path, codec::kMaxImageFileBytes);
  if (!bytes) {
    report_missing_image(L, path);
    push_int(L, 0);
    return 1;
  }
  push_int(L, load_texture(*bytes, key));
  return 1;
}

// Image bytes at an address the script got from GetTextAddress, ffi or the
// like. Memory that cannot be read gives no texture.
int load_image_from_memory(lua_State* L) {
  const auto address = static_cast<uint64_t>(arg_int64(L, 1));
  std::optional<std::string> bytes = platform::read_process_memory(address, arg_int(L, 2));
  push_int(L, bytes ? load_texture(*bytes, static_cast<uint32_t>(arg_int(L, 3))) : 0);
  return 1;
}

int set_texture_quality(lua_State* L) {
  engine::state().texture_filter = static_cast<unsigned>(arg_int(L, 1));
  return 0;
}

int screenshot(lua_State* L) {
  const std::string path = arg_text(L, 1);
  if (!platform::write_file(path, capture_screen(arg_int(L, 2), arg_int(L, 3), arg_int(L, 4), arg_int(L, 5))))
    script::report_failed_write(path);
  return 0;
}

constexpr ScriptFunction kFunctions[] = {
    /// args: path: text, colour_key: integer
    /// results: texture
    /// zh: 读取图片文件（BMP、TGA、PNG、JPEG、GIF、ICO）生成纹理；colour_key 非 0 时等于它的 32 位像素变为透明；
    ///  文件不存在返回 0。
    /// en: Loads an image file (BMP, TGA, PNG, JPEG, GIF, ICO) into a texture; 32-bit pixels equal to a non-zero
    ///  colour_key become transparent; 0 when the file is missing.
    {"loadimg", load_image, 1},
    /// args: address: integer, length: integer, colour_key: integer
    /// results: texture
    /// zh: 从内存地址处的图片文件字节生成纹理（如 GetTextAddress 的结果）；不可读的地址返回 0。
    /// en: Makes a texture from the image file bytes at a memory address (for example from GetTextAddress); 0 when the
    ///  memory cannot be read.
    {"loadimg_add", load_image_from_memory, 1},
    /// args: filter: integer
    /// results: none
    /// zh: 设置之后创建的纹理的过滤方式：0x2600 邻近（默认）、0x2601 线性。
    /// en: Sets the filter of textures made from now on: 0x2600 nearest (default), 0x2601 linear.
    {"C_置纹理质量", set_texture_quality, 0},
    /// args: path: text, x: integer, y: integer, width: integer, height: integer
    /// results: none
    /// zh: 把最近显示的画面中的矩形（x、y 从左下角算起；宽高为 0 表示整个画面）保存为 24 位 BMP 文件。
    /// en: Saves a rectangle of the last presented frame (x, y from the bottom-left; width and height 0 for the whole
    ///  view) as a 24-bit BMP file.
    {"C_截图", screenshot, 0},
};

}  // namespace

script::ScriptFunctions texture_script_functions() { return kFunctions; }

}  // namespace vx::engine
