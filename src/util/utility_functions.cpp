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
    {"ARGB", argb, 1},
    {"ARGB分解", split_argb, 4},
    {"取反色", inverse_colour, 1},
    {"执行脚本文件", run_script_file, 0},
    {"执行脚本文本", run_script_text, 0},
    {"写配置项", write_config_item, 1},
    {"读配置项", read_config_item, 1},
    {"寻找文本", find_text, 1},
    {"取当前目录", current_directory, 1},
    {"复制文件", copy_file, 1},
    {"删除文件", delete_file_function, 1},
    {"是否为调试版", is_debug_build, 1},
    {"写出文本", write_out_text, 0},
    {"文件是否存在", file_exists, 1},
    {"位与_", bit_and, 1},
    {"位或_", bit_or, 1},
    {"左移", shift_left, 1},
    {"右移", shift_right, 1},
    {"取代码", get_code, 1},
    {"字符", character, 1},
    {"求反对数", antilogarithm, 1},
    {"求平方根", square_root, 1},
    {"延时", delay, 0},
    {"取本程序文件名)", program_file_name, 1},
    {"GetIntegerAddress", integer_address, 1},
    {"GetTextAddress", text_address, 1},
    {"生成空白纹理", make_blank_texture, 1},
    {"读入粒子文件", read_particle_file, 1},
    {"遍历目录", walk_directory, 1},
};

}  // namespace

script::ScriptFunctions utility_functions() { return kFunctions; }

}  // namespace vx::util
