#include "script/lua_state.h"

#include <cerrno>
#include <cstring>

#include "engine/engine_state.h"
#include "platform/console_output.h"
#include "platform/files.h"
#include "script/lua_file_paths.h"
#include "script/script_source.h"

namespace vx::script {

lua_State* create_state(bool convert_output) {
  lua_State* L = luaL_newstate();
  std::string charset = convert_output ? console_charset() : "";
  if (charset.empty())
    luaL_openlibs(L);
  else
    convert_script_output(charset, [L] { luaL_openlibs(L); });
  route_lua_files_through_native_paths(L);
  engine().L = L;
  return L;
}

bool run_chunk(lua_State* L, std::string_view bytes, std::string_view chunk_name) {
  std::string name = chunk_name.empty() ? std::string("Game") : std::string(chunk_name);
  if (luaL_loadbuffer(L, bytes.data(), bytes.size(), name.c_str()) != 0) return false;
  return lua_pcall(L, 0, 0, 0) == 0;
}

bool run_text(lua_State* L, std::string_view text) {
  std::string source(text);
  if (luaL_loadstring(L, source.c_str()) != 0) return false;
  return lua_pcall(L, 0, 0, 0) == 0;
}

// Loaded from memory so that the chunk name is the path as the game wrote
// it (GBK), as error messages show it. A UTF-8 script is converted to GBK
// first (script_source.h).
bool load_file(lua_State* L, std::string_view gbk_path, const char* mode) {
  std::string path(gbk_path);
  std::optional<std::string> bytes = read_file(gbk_path);
  if (!bytes) {
    lua_pushfstring(L, "cannot open %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  SourceText source = script_source_as_gbk(*bytes, path, source_encoding_setting());
  if (!source.ok()) {
    lua_pushlstring(L, source.error.data(), source.error.size());
    return false;
  }
  return luaL_loadbufferx(L, source.text.data(), source.text.size(), ("@" + path).c_str(), mode) == 0;
}

bool run_file(lua_State* L, std::string_view gbk_path) {
  return load_file(L, gbk_path) && lua_pcall(L, 0, 0, 0) == 0;
}

void get_global(lua_State* L, std::string_view gbk_name) {
  lua_getfield(L, LUA_GLOBALSINDEX, std::string(gbk_name).c_str());
}

void set_global(lua_State* L, std::string_view gbk_name) {
  lua_setfield(L, LUA_GLOBALSINDEX, std::string(gbk_name).c_str());
}

bool call_global(lua_State* L, std::string_view gbk_name, int nargs, int nresults) {
  get_global(L, gbk_name);
  lua_insert(L, -(nargs + 1));
  return lua_pcall(L, nargs, nresults, 0) == 0;
}

}  // namespace vx::script
