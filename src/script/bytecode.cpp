#include "script/bytecode.h"

#include <lua.hpp>

#include "platform/encoding.h"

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

}  // namespace

bool is_luajit_bytecode(std::string_view bytes) { return bytes.substr(0, kSignature.size()) == kSignature; }

std::string incompatible_bytecode_hint(std::string_view bytes) {
  if (!is_luajit_bytecode(bytes) || bytes.size() < 5) return "";
  const auto version = static_cast<unsigned char>(bytes[3]);
  const auto flags = static_cast<unsigned char>(bytes[4]);  // the defined flags fit in one ULEB128 byte
  if (version != kFormatVersion || !(flags & kFlagTwoSlotFrames)) return "";
  return platform::gbk(
      "提示: 这段字节码由 64 位 (GC64) 的 LuaJIT 生成; 本引擎与 Windows 版一样只读 32 位 LuaJIT 2.1 的字节码。"
      "请用 vxtool compile 从源码重新编译, 或直接使用源码");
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
