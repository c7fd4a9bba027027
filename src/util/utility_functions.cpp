// The script utility library: colours, bits, math, texts, configuration
// files, files and directories, running further scripts, particle files and
// raw addresses. Each function reads its arguments, calls the core in util/
// and pushes the result.
#include <cmath>
#include <cstdint>

#include "engine/texture.h"
#include "platform/clock.h"
#include "platform/directory.h"
#include "platform/bundled_file_table.h"
#include "platform/files.h"
#include "script/args.h"
#include "script/debug_output.h"
#include "script/lua_state.h"
#include "script/script_host.h"
#include "util/address_pool.h"
#include "util/colour_bits.h"
#include "util/directory_walk.h"
#include "util/families.h"
#include "util/ini_file.h"
#include "util/particle_file.h"
#include "util/program_paths.h"
#include "util/text_helpers.h"
#include "util/util_state.h"

namespace vx::util {
namespace {

using namespace script;

int argb(lua_State* L) {
  push_int(L, util::pack_colour(arg_int(L, 1), arg_int(L, 2), arg_int(L, 3), arg_int(L, 4)));
  return 1;
}

int split_argb(lua_State* L) {
  util::ColourParts parts = util::split_colour(arg_int(L, 1));
  push_int(L, parts.alpha);
  push_int(L, parts.red);
  push_int(L, parts.green);
  push_int(L, parts.blue);
  return 4;
}

int inverse_colour(lua_State* L) {
  push_int(L, util::inverse_colour(arg_int(L, 1)));
  return 1;
}

// Load and run errors are dropped with the error value: nothing is reported
// and the stack is as it was.
int run_script_file(lua_State* L) {
  int top = lua_gettop(L);
  run_file(L, arg_text(L, 1));
  lua_settop(L, top);
  return 0;
}

int run_script_text(lua_State* L) {
  int top = lua_gettop(L);
  run_text(L, arg_text(L, 1));
  lua_settop(L, top);
  return 0;
}

// Returns its last argument, as games written for the original engine saw
// it (with the usual four arguments: the value written); nil without any.
int write_config_item(lua_State* L) {
  if (!ini::write_string(arg_text(L, 1), arg_text(L, 2), arg_text(L, 3), arg_text(L, 4)))
    script::report_failed_write(arg_text(L, 1));
  if (lua_gettop(L) == 0)
    lua_pushnil(L);
  else
    lua_pushvalue(L, -1);
  return 1;
}

int read_config_item(lua_State* L) {
  push_text_or_nil(L, ini::read_string(arg_text(L, 1), arg_text(L, 2), arg_text(L, 3), arg_text(L, 4)));
  return 1;
}

int find_text(lua_State* L) {
  push_int(L, util::find_text(arg_text(L, 1), arg_text(L, 2), arg_int(L, 3), arg_bool(L, 4)));
  return 1;
}

int current_directory(lua_State* L) {
  push_text(L, util::program_directory(script::host().debug, script::host().project_directory, platform::game_file_path()));
  return 1;
}

int copy_file(lua_State* L) {
  std::string from = arg_text(L, 1), to = arg_text(L, 2);
  push_bool(L, !from.empty() && !to.empty() && platform::copy_native_file(platform::native_path(from), platform::native_write_path(to)));
  return 1;
}

int delete_file_function(lua_State* L) {
  std::string path = arg_text(L, 1);
  push_bool(L, !path.empty() && platform::delete_file(path));
  return 1;
}

int is_debug_build(lua_State* L) {
  push_bool(L, script::host().debug);
  return 1;
}

int write_out_text(lua_State* L) {
  std::string path = arg_text(L, 1);
  if (!path.empty() && !platform::write_file(path, arg_text(L, 2))) script::report_failed_write(path);
  return 0;
}

int file_exists(lua_State* L) {
  std::string path = arg_text(L, 1);
  push_bool(L, !path.empty() && (platform::find_bundled_file(path) || platform::path_exists(platform::native_path(path))));
  return 1;
}

int bit_and(lua_State* L) {
  push_int(L, util::bit_and(arg_int(L, 1), arg_int(L, 2)));
  return 1;
}

int bit_or(lua_State* L) {
  push_int(L, util::bit_or(arg_int(L, 1), arg_int(L, 2)));
  return 1;
}

int shift_left(lua_State* L) {
  push_int(L, util::shift_left(arg_int(L, 1), arg_int(L, 2)));
  return 1;
}

int shift_right(lua_State* L) {
  push_int(L, util::shift_right(arg_int(L, 1), arg_int(L, 2)));
  return 1;
}

int get_code(lua_State* L) {
  push_int(L, util::code_at(arg_text(L, 1), arg_int(L, 2)));
  return 1;
}

int character(lua_State* L) {
  push_text_or_nil(L, util::character(arg_int(L, 1)));
  return 1;
}

int antilogarithm(lua_State* L) {
  push_number(L, std::exp(arg_number(L, 1)));
  return 1;
}

int square_root(lua_State* L) {
  push_number(L, std::sqrt(arg_number(L, 1)));
  return 1;
}

// Blocks the script thread and with it the whole engine. A negative time
// waits not at all (on Windows it would have meant waiting forever).
int delay(lua_State* L) {
  platform::sleep_ms(arg_int(L, 1));
  return 0;
}

int program_file_name(lua_State* L) {
  push_text(L, util::program_file_name(platform::game_file_path()));
  return 1;
}

int integer_address(lua_State* L) {
  push_int(L, reinterpret_cast<intptr_t>(util::state().address_pool.integer_cell(arg_int(L, 1))));
  return 1;
}

int text_address(lua_State* L) {
  push_int(L, reinterpret_cast<intptr_t>(util::state().address_pool.text_copy(arg_text(L, 1))));
  return 1;
}

// An opaque white texture; 0 for sizes below 1 (a negative height would
// otherwise load as a top-down image without pixels) or beyond what a
// texture can hold.
int make_blank_texture(lua_State* L) {
  int32_t width = arg_int(L, 1), height = arg_int(L, 2);
  push_int(L, width < 1 || height < 1 ? 0 : engine::blank_texture(width, height));
  return 1;
}

int read_particle_file(lua_State* L) {
  std::string path = arg_text(L, 1);
  std::string bytes = path.empty() ? std::string() : platform::read_file(path).value_or(std::string());
  push_text_or_nil(L, util::decode_particle(bytes));
  return 1;
}

int walk_directory(lua_State* L) {
  std::vector<std::string> names = util::walk_directory(arg_text(L, 1));
  push_array(L, names);
  return 1;
}

const ScriptFunction kFunctions[] = {
    /// args: a: integer, r: integer, g: integer, b: integer
    /// results: colour
    /// zh: 由透明度和红绿蓝分量（各取低 8 位）生成颜色值。
    /// en: The colour value of alpha, red, green and blue (low 8 bits of each).
    {"ARGB", argb, 1},
    /// args: colour: colour
    /// results: a: integer, r: integer, g: integer, b: integer
    /// zh: 把颜色值分解为透明度、红、绿、蓝。
    /// en: Splits a colour value into alpha, red, green and blue.
    {"ARGB分解", split_argb, 4},
    /// args: colour: colour
    /// results: colour
    /// zh: 红绿蓝取反、透明度不变的颜色。
    /// en: The colour with red, green and blue inverted, alpha kept.
    {"取反色", inverse_colour, 1},
    /// args: path: text
    /// results: none
    /// zh: 执行一个 Lua 源文件或字节码文件；错误被忽略。
    /// en: Runs a Lua source or bytecode file; errors are ignored.
    {"执行脚本文件", run_script_file, 0},
    /// args: source: text
    /// results: none
    /// zh: 执行一段 Lua 源码；错误被忽略。
    /// en: Runs Lua source text; errors are ignored.
    {"执行脚本文本", run_script_text, 0},
    /// args: file: text, section: text, key: text, value: text
    /// results: value: text
    /// zh: 把 key=value 写入 INI 文件的小节，按需创建文件、小节和键，其余内容保持不变。
    /// en: Writes key=value into a section of an INI file, creating file, section or key as needed and keeping
    ///  everything else.
    {"写配置项", write_config_item, 1},
    /// args: file: text, section: text, key: text, default: text
    /// results: text or nil
    /// zh: 读取 INI 文件中的值（小节和键名不分大小写），缺少时取 default；空值返回 nil。
    /// en: Reads a value from an INI file (section and key case-insensitive), default when missing; nil when empty.
    {"读配置项", read_config_item, 1},
    /// args: text: text, sought: text, start: integer, ignore_case: boolean
    /// results: position: integer
    /// zh: 从字节位置 start 起查找子文本，返回位置（从 1 起），找不到返回 -1。
    /// en: The 1-based byte position of sought in text at or after start; -1 when not found.
    {"寻找文本", find_text, 1},
    /// args: –
    /// results: text
    /// zh: 调试模式下为项目目录；打包后为程序所在目录（以 "/" 结尾；`vxtool play` 运行时为所运行文件的目录）。
    /// en: The project folder in debug mode; the executable's folder (ending in "/") when packaged (under `vxtool
    ///  play`, the played file's folder).
    {"取当前目录", current_directory, 1},
    /// args: source: text, destination: text
    /// results: boolean
    /// zh: 复制文件，覆盖已有的目标文件。
    /// en: Copies a file, replacing an existing destination.
    {"复制文件", copy_file, 1},
    /// args: path: text
    /// results: boolean
    /// zh: 删除文件。
    /// en: Deletes a file.
    {"删除文件", delete_file_function, 1},
    /// args: –
    /// results: boolean
    /// zh: 是否在调试模式下运行。
    /// en: Whether the game runs in debug mode.
    {"是否为调试版", is_debug_build, 1},
    /// args: path: text, text: text
    /// results: none
    /// zh: 把文本的字节原样写入文件（新建或覆盖）。
    /// en: Writes the text's bytes to a file as they are (created or replaced).
    {"写出文本", write_out_text, 0},
    /// args: path: text
    /// results: boolean
    /// zh: 文件或目录是否存在。
    /// en: Whether a file or folder exists at the path.
    {"文件是否存在", file_exists, 1},
    /// args: a: integer, b: integer
    /// results: integer
    /// zh: 按位与。
    /// en: Bitwise AND.
    {"位与_", bit_and, 1},
    /// args: a: integer, b: integer
    /// results: integer
    /// zh: 按位或。
    /// en: Bitwise OR.
    {"位或_", bit_or, 1},
    /// args: a: integer, n: integer
    /// results: integer
    /// zh: 32 位左移 n 位。
    /// en: Shifts a 32-bit value left by n bits.
    {"左移", shift_left, 1},
    /// args: a: integer, n: integer
    /// results: integer
    /// zh: 32 位逻辑右移 n 位（补 0）。
    /// en: Shifts a 32-bit value right by n bits, filling with zeros.
    {"右移", shift_right, 1},
    /// args: text: text, position: integer
    /// results: integer
    /// zh: 取第 position 个字节的值（有符号，-128–127）；越界返回 0。
    /// en: The byte at a 1-based position as a signed value (-128–127); 0 outside the text.
    {"取代码", get_code, 1},
    /// args: code: integer
    /// results: text or nil
    /// zh: 由一个字节码生成单字节文本；0 返回 nil。
    /// en: The one-byte text of a code; nil for 0.
    {"字符", character, 1},
    /// args: x: number
    /// results: number
    /// zh: e 的 x 次方。
    /// en: e to the power x.
    {"求反对数", antilogarithm, 1},
    /// args: x: number
    /// results: number
    /// zh: 平方根。
    /// en: The square root.
    {"求平方根", square_root, 1},
    /// args: milliseconds: integer
    /// results: none
    /// zh: 暂停整个引擎若干毫秒。
    /// en: Pauses the whole engine for that many milliseconds.
    {"延时", delay, 0},
    /// args: –
    /// results: text
    /// zh: 引擎可执行文件的文件名（`vxtool play` 运行时为所运行文件的文件名；名称末尾的右括号是名称的一部分）。
    /// en: The engine executable's file name (under `vxtool play`, the played file's name; the closing parenthesis is
    ///  part of the function's name).
    {"取本程序文件名)", program_file_name, 1},
    /// args: n: integer
    /// results: address: integer
    /// zh: 返回保存 n 的 32 位整数单元的内存地址。
    /// en: The memory address of a 32-bit cell holding n.
    {"GetIntegerAddress", integer_address, 1},
    /// args: text: text
    /// results: address: integer
    /// zh: 返回文本副本（以 0 结尾）的内存地址，可交给 loadimg_add。
    /// en: The memory address of a zero-terminated copy of the text, for loadimg_add.
    {"GetTextAddress", text_address, 1},
    /// args: width: integer, height: integer
    /// results: texture
    /// zh: 生成不透明白色纹理；尺寸小于 1 返回 0。
    /// en: Makes an opaque white texture; 0 for sizes below 1.
    {"生成空白纹理", make_blank_texture, 1},
    /// args: path: text
    /// results: text or nil
    /// zh: 读取并解密粒子文件（`vxtool particle` 生成）。
    /// en: Reads and decrypts a particle file (written by `vxtool particle`).
    {"读入粒子文件", read_particle_file, 1},
    /// args: folder: text
    /// results: table
    /// zh: 列出目录中的文件名（不含子目录）；目录名须以 "/" 或 "\" 结尾。
    /// en: The names of the files (not folders) in a folder; give it with a trailing "/" or "\".
    {"遍历目录", walk_directory, 1},
};

}  // namespace

script::ScriptFunctions utility_functions() { return kFunctions; }

}  // namespace vx::util
