#include "script/bytecode.h"

#include <lua.hpp>

#include "format/luajit_bytecode.h"
#include "textbase/encoding.h"

namespace vx::script {
namespace {

// The dump header: ESC 'L' 'J', the format version, then the flags as ULEB128.
constexpr std::string_view kSignature = "\x1bLJ";
constexpr unsigned char kFormatVersion = 2;
constexpr unsigned kFlagTwoSlotFrames = 0x08;  // written by GC64 builds only

std::string message_on_top(lua_State* L) {
  size_t size = 0;
  const char* message = lua_tolstring(L, -1, &size);
  return message ? std::string(message, size) : std::string("cannot compile");
}

struct LuaState {
  lua_State* L = luaL_newstate();
  ~LuaState() {
    if (L) lua_close(L);
  }
};

// LuaJIT's own message for a dump it cannot read, naming the chunk as it does.
void push_malformed_message(lua_State* L, std::string_view chunk_name) {
  if (chunk_name.starts_with('@') || chunk_name.starts_with('=')) chunk_name.remove_prefix(1);
  lua_pushfstring(L, "%s: cannot load malformed bytecode", std::string(chunk_name).c_str());
}

// loadstring(s [, name]) and load(s or reader [, name [, mode [, env]]]):
// a reader's pieces are joined first, then the text goes to the replaced
// function once its bytecode, if any, has been checked.
int load_with_check(lua_State* L) {
  if (lua_isfunction(L, 1)) {
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    for (;;) {
      lua_pushvalue(L, 1);
      lua_call(L, 0, 1);
      if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        break;
      }
      if (!lua_isstring(L, -1)) luaL_error(L, "reader function must return a string");
      luaL_addvalue(&buffer);
    }
    luaL_pushresult(&buffer);
    lua_replace(L, 1);
  }
  size_t size = 0;
  const char* bytes = lua_tolstring(L, 1, &size);
  if (bytes && !format::luajit_dump_is_well_formed(std::string_view(bytes, size))) {
    lua_pushnil(L);
    push_malformed_message(L, luaL_optstring(L, 2, "=(binary)"));  // what LuaJIT calls an unnamed dump
    return 2;
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

}  // namespace

bool is_luajit_bytecode(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

std::string incompatible_bytecode_hint(std::string_view bytes) {
  if (!is_luajit_bytecode(bytes) || bytes.size() < 5) return "";
  const auto version = static_cast<unsigned char>(bytes[3]);
  const auto flags = static_cast<unsigned char>(bytes[4]);  // the defined flags fit in one ULEB128 byte
  if (version != kFormatVersion || !(flags & kFlagTwoSlotFrames)) return "";
  return textbase::gbk(
      "提示: 这段字节码由 64 位 (GC64) 的 LuaJIT 生成; 本引擎与 Windows 版一样只读 32 位 LuaJIT 2.1 的字节码。"
      "请用 vxtool compile 从源码重新编译, 或直接使用源码");
}

int load_checked(lua_State* L, std::string_view bytes, const char* chunk_name, const char* mode) {
  if (!format::luajit_dump_is_well_formed(bytes)) {
    push_malformed_message(L, chunk_name);
    return LUA_ERRSYNTAX;
  }
  return luaL_loadbufferx(L, bytes.data(), bytes.size(), chunk_name, mode);
}

void check_bytecode_of_script_loads(lua_State* L) {
  for (const char* name : {"loadstring", "load"}) {
    lua_getglobal(L, name);
    lua_pushcclosure(L, load_with_check, 1);
    lua_setglobal(L, name);
  }
}

CompiledChunk compile_chunk(std::string_view source, std::string_view chunk_name, bool strip) {
  LuaState state;
  lua_State* L = state.L;
  if (!L) return {"", "not enough memory"};
  luaL_openlibs(L);
  const std::string name(chunk_name);
  if (luaL_loadbuffer(L, source.data(), source.size(), name.c_str()) != 0) return {"", message_on_top(L)};
  // string.dump takes the strip flag; lua_dump has none.
  lua_getglobal(L, "string");
  lua_getfield(L, -1, "dump");
  lua_pushvalue(L, -3);
  lua_pushboolean(L, strip);
  if (lua_pcall(L, 2, 1, 0) != 0) return {"", message_on_top(L)};
  size_t size = 0;
  const char* bytes = lua_tolstring(L, -1, &size);
  return {std::string(bytes, size), ""};
}

}  // namespace vx::script
