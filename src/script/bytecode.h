// LuaJIT bytecode as the engine's Lua reads and writes it: LuaJIT 2.1 with
// the 32-bit call-frame layout, the format of every 32-bit LuaJIT and so of
// the Windows tools.
#pragma once
#include <lua.hpp>

#include <string>
#include <string_view>

namespace vx::script {

// The chunk starts with LuaJIT's bytecode signature (ESC 'L' 'J').
bool is_luajit_bytecode(std::string_view bytes);

// For bytecode the engine refused: when it was written by a 64-bit LuaJIT
// with the two-slot frame layout (GC64: Linux or macOS `luajit -b`), a GBK
// line naming that cause and the fix; empty for anything else.
std::string incompatible_bytecode_hint(std::string_view bytes);

// Loads a chunk (source or bytecode) as luaL_loadbufferx does, but refuses
// a bytecode dump whose layout would make LuaJIT read past it, with
// LuaJIT's own message ("NAME: cannot load malformed bytecode").
int load_checked(lua_State* L, std::string_view bytes, const char* chunk_name, const char* mode);

// Makes the state's loadstring and load check bytecode the same way.
void check_bytecode_of_script_loads(lua_State* L);

struct CompiledChunk {
  std::string bytes;  // the bytecode
  std::string error;  // Lua's message ("NAME:LINE: ...") when the source does not compile
  bool ok() const { return error.empty(); }
};

// Compiles GBK source text (or re-writes bytecode) into the engine's
// bytecode. `chunk_name` is named as luaL_loadbuffer names chunks ("@file"
// for a file); it is kept with the line information unless `strip`, and
// error messages of the running chunk then name it. The result is what
// `luajit -b` (with -g when not stripped) of a 32-bit LuaJIT writes for the
// same chunk.
CompiledChunk compile_chunk(std::string_view source, std::string_view chunk_name, bool strip);

}  // namespace vx::script
