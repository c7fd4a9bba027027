#include "script/lua_file_paths.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/files.h"
#include "platform/save_folder.h"
#include "script/lua_state.h"

namespace vx::script {
namespace {

// Every wrapper keeps the function it replaces (the require search: the
// package table) as its upvalue. The wrappers raise Lua errors with C++
// strings alive; LuaJIT on x64 unwinds through the system's unwinder, which
// runs their destructors.
constexpr int kReplaced = lua_upvalueindex(1);

std::string text_argument(lua_State* L, int index) {
  size_t length = 0;
  const char* text = luaL_checklstring(L, index, &length);
  return std::string(text, length);
}

// Calls the replaced function with the wrapper's arguments; its results
// are left on the stack, and counted.
int call_replaced(lua_State* L) {
  lua_pushvalue(L, kReplaced);
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// The same with the first argument replaced by `native`.
int call_replaced(lua_State* L, const std::string& native) {
  lua_pushlstring(L, native.data(), native.size());
  lua_replace(L, 1);
  return call_replaced(L);
}

// io.open(name [, mode]): a failure's message ("NAME: reason") names the
// file as the script did. A reading open tries the name as given first and
// walks the folders for a case twin only when that fails, so opening a file
// that is there costs no more than the plain io.open; writing modes (and
// updates) take the twin first, so they replace it rather than create a
// second file, and go to the save folder when the game folder is read-only.
int open_file(lua_State* L) {
  const std::string name = text_argument(L, 1);
  lua_settop(L, 2);
  const char* mode = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "r";
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  const bool keeps = std::strpbrk(mode, "a+") != nullptr;
  // A read may open the name as given first while no save folder can hold a
  // newer twin of the file.
  const bool plain_first = !writes && platform::save_folder().empty();
  lua_pushvalue(L, 2);  // the mode, kept for a second try
  lua_insert(L, 1);
  lua_remove(L, 3);     // stack: mode, name
  std::string native = writes        ? platform::native_write_path(name, keeps)
                       : plain_first ? platform::plain_native_path(name)
                                     : platform::native_path(name);
  auto open = [&] {
    lua_settop(L, 1);
    lua_pushvalue(L, kReplaced);
    lua_pushlstring(L, native.data(), native.size());
    lua_pushvalue(L, 1);
    lua_call(L, 2, LUA_MULTRET);
    return lua_gettop(L) - 1;
  };
  int results = open();
  if (plain_first && lua_isnil(L, 2)) {
    std::string twin = platform::native_path(name);
    if (twin != native) {
      native = std::move(twin);
      results = open();
    }
  }
  if (results >= 2 && lua_isnil(L, 2) && lua_type(L, 3) == LUA_TSTRING) {
    std::string message = lua_tostring(L, 3);
    if (message.compare(0, native.size(), native) == 0) {
      message.replace(0, native.size(), name);
      lua_pushlstring(L, message.data(), message.size());
      lua_replace(L, 3);
    }
  }
  return results;
}

// io.lines, io.input and io.output given a file name. The file is opened
// here first, so that a failure is raised as those functions raise it
// ("bad argument #1 to 'lines' (NAME: reason)") with the script's name;
// other arguments (none, a file) go to the replaced function unchanged.
int with_file_name(lua_State* L, const char* mode) {
  if (lua_type(L, 1) != LUA_TSTRING && lua_type(L, 1) != LUA_TNUMBER) return call_replaced(L);
  const std::string name = text_argument(L, 1);
  const std::string native = mode[0] == 'w' ? platform::native_write_path(name) : platform::native_path(name);
  FILE* file = std::fopen(native.c_str(), mode);
  if (!file) return luaL_argerror(L, 1, lua_pushfstring(L, "%s: %s", name.c_str(), std::strerror(errno)));
  std::fclose(file);
  return call_replaced(L, native);
}

int lines(lua_State* L) { return with_file_name(L, "r"); }
int input(lua_State* L) { return with_file_name(L, "r"); }
int output(lua_State* L) { return with_file_name(L, "w"); }

int remove_file(lua_State* L) {
  const std::string name = text_argument(L, 1);
  return luaL_fileresult(L, std::remove(platform::native_path(name).c_str()) == 0, name.c_str());
}

int rename_file(lua_State* L) {
  const std::string from = text_argument(L, 1);
  const std::string to = text_argument(L, 2);
  return luaL_fileresult(L, std::rename(platform::native_path(from).c_str(), platform::native_path(to).c_str()) == 0, from.c_str());
}

// loadfile([name [, mode [, env]]]): without a name it reads standard input
// as before.
int load_file_function(lua_State* L) {
  if (lua_isnoneornil(L, 1)) return call_replaced(L);
  const std::string name = text_argument(L, 1);
  const char* mode = luaL_optstring(L, 2, nullptr);
  if (!load_file(L, name, mode)) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
  }
  if (lua_istable(L, 3)) {
    lua_pushvalue(L, 3);
    lua_setfenv(L, -2);
  }
  return 1;
}

// dofile([name]): runs the file and returns its results; errors propagate.
int do_file(lua_State* L) {
  if (lua_isnoneornil(L, 1)) return call_replaced(L);
  const std::string name = text_argument(L, 1);
  lua_settop(L, 1);
  if (!load_file(L, name)) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - 1;
}

bool readable(const std::string& native) {
  FILE* file = std::fopen(native.c_str(), "r");
  if (!file) return false;
  std::fclose(file);
  return true;
}

// The Lua-file searcher of `require`: each template of package.path with
// "?" replaced by the module name (its dots as "/"), the first file that
// can be read wins; the chunk is named by that path as built.
int search_lua_module(lua_State* L) {
  const std::string name = text_argument(L, 1);
  lua_getfield(L, kReplaced, "path");
  if (lua_type(L, -1) != LUA_TSTRING) return luaL_error(L, "'package.path' must be a string");
  const std::string templates = lua_tostring(L, -1);
  lua_pop(L, 1);

  std::string module = name;
  for (char& c : module)
    if (c == '.') c = '/';  // GBK second bytes are never '.'
  std::string tried;
  size_t start = 0;
  while (start < templates.size()) {
    size_t end = templates.find(';', start);
    if (end == std::string::npos) end = templates.size();
    std::string file_name = templates.substr(start, end - start);
    start = end + 1;
    if (file_name.empty()) continue;
    for (size_t at = file_name.find('?'); at != std::string::npos; at = file_name.find('?', at + module.size()))
      file_name.replace(at, 1, module);
    if (readable(platform::native_path(file_name))) {
      if (!load_file(L, file_name))
        return luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", name.c_str(), file_name.c_str(),
                          lua_tostring(L, -1));
      return 1;
    }
    tried += "\n\tno file '" + file_name + "'";
  }
  lua_pushlstring(L, tried.data(), tried.size());
  return 1;
}

// table[field] becomes `wrapper`, which keeps the replaced function.
void replace(lua_State* L, int table, const char* field, lua_CFunction wrapper) {
  lua_getfield(L, table, field);
  lua_pushcclosure(L, wrapper, 1);
  lua_setfield(L, table, field);
}

}  // namespace

void route_lua_files_through_native_paths(lua_State* L) {
  replace(L, LUA_GLOBALSINDEX, "dofile", do_file);
  replace(L, LUA_GLOBALSINDEX, "loadfile", load_file_function);

  lua_getfield(L, LUA_GLOBALSINDEX, "io");
  const int io = lua_gettop(L);
  replace(L, io, "open", open_file);
  replace(L, io, "lines", lines);
  replace(L, io, "input", input);
  replace(L, io, "output", output);
  lua_pop(L, 1);

  lua_getfield(L, LUA_GLOBALSINDEX, "os");
  const int os = lua_gettop(L);
  replace(L, os, "remove", remove_file);
  replace(L, os, "rename", rename_file);
  lua_pop(L, 1);

  // package.loaders[2] searches package.path for Lua files.
  lua_getfield(L, LUA_GLOBALSINDEX, "package");
  lua_getfield(L, -1, "loaders");
  lua_pushvalue(L, -2);
  lua_pushcclosure(L, search_lua_module, 1);
  lua_rawseti(L, -2, 2);
  lua_pop(L, 2);
}

}  // namespace vx::script
