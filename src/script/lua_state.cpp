#include "script/lua_state.h"

#include <luajit.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "platform/console_output.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "script/bytecode.h"
#include "script/lua_file_paths.h"
#include "script/script_host.h"
#include "script/script_source.h"

namespace vx::script {

namespace {

// Every C function a script calls runs through this wrapper. A script
// function whose allocation fails (a huge image, text or table) would
// otherwise end in LuaJIT's "C++ exception"; it raises the out-of-memory
// error that Lua's own allocator raises instead. Lua errors pass through:
// only allocation failures are caught.
int call_guarding_allocation(lua_State* L, lua_CFunction function) {
  try {
    return function(L);
  } catch (const std::bad_alloc&) {
  }
  lua_pushliteral(L, "not enough memory");  // raised outside the handler
  return lua_error(L);
}

// Source or bytecode; a refused chunk's cause is kept for the report.
bool load_chunk(lua_State* L, std::string_view bytes, const std::string& name, const char* mode) {
  if (load_checked(L, bytes, name.c_str(), mode) == 0) return true;
  host().bytecode_hint = incompatible_bytecode_hint(bytes);
  return false;
}

}  // namespace

lua_State* create_state(bool convert_output) {
  lua_State* L = luaL_newstate();
  std::string charset = convert_output ? platform::console_charset() : "";
  if (charset.empty())
    luaL_openlibs(L);
  else
    platform::convert_script_output(charset, [L] { luaL_openlibs(L); });
  route_lua_files_through_native_paths(L);
  check_bytecode_of_script_loads(L);
  lua_pushlightuserdata(L, reinterpret_cast<void*>(&call_guarding_allocation));
  luaJIT_setmode(L, -1, LUAJIT_MODE_WRAPCFUNC | LUAJIT_MODE_ON);
  lua_pop(L, 1);
  host().L = L;
  return L;
}

bool run_chunk(lua_State* L, std::string_view bytes, std::string_view chunk_name) {
  std::string name = chunk_name.empty() ? std::string("Game") : std::string(chunk_name);
  if (!load_chunk(L, bytes, name, nullptr)) return false;
  return lua_pcall(L, 0, 0, 0) == 0;
}

bool run_text(lua_State* L, std::string_view text) {
  std::string source(text);
  if (luaL_loadstring(L, source.c_str()) != 0) return false;
  return lua_pcall(L, 0, 0, 0) == 0;
}

// Loaded from memory so that the chunk name is the path as the game wrote
// it (GBK), as error messages show it. In debug mode a UTF-8 script is
// converted to GBK first (script_source.h), and a character GBK lacks is
// named on standard error. A packaged game's scripts were written on
// Windows (or converted when it was bundled): they are read as they are,
// unless the setting forces UTF-8.
bool load_file(lua_State* L, std::string_view gbk_path, const char* mode) {
  std::string path(gbk_path);
  std::optional<std::string> bytes = platform::read_file(gbk_path);
  if (!bytes) {
    lua_pushfstring(L, "cannot open %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  SourceEncoding encoding = source_encoding_setting();
  if (!host().debug && encoding == SourceEncoding::kAuto) encoding = SourceEncoding::kGbk;
  SourceText source = script_source_as_gbk(*bytes, path, encoding);
  if (!source.ok()) {
    lua_pushlstring(L, source.error.data(), source.error.size());
    return false;
  }
  if (!source.warning.empty()) {
    std::string line = "vxengine: " + textbase::gbk_to_utf8(source.warning) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
  }
  return load_chunk(L, source.text, "@" + path, mode);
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
