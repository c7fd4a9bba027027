// Argument getters and result pushers used by every script function.
// Getters never raise script errors: a missing or wrong-typed argument reads
// as empty text, 0 or false. Positions are 1-based.
#pragma once
#include <lua.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::script {

// Text up to its first NUL byte; numbers convert to their text.
inline std::string arg_text(lua_State* L, int i) {
  size_t len = 0;
  const char* s = lua_tolstring(L, i, &len);
  if (!s) return {};
  std::string_view v(s, len);
  return std::string(v.substr(0, v.find('\0')));
}

// 32-bit integer, wrapping modulo 2^32 (4294967295 reads as -1); numeric
// texts convert, anything else is 0.
inline int32_t arg_int(lua_State* L, int i) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(lua_tointeger(L, i))));
}

// Full-width integer for the few arguments that take 64 bits.
inline int64_t arg_int64(lua_State* L, int i) { return static_cast<int64_t>(lua_tointeger(L, i)); }

inline double arg_number(lua_State* L, int i) { return lua_tonumber(L, i); }

// nil and false are false, everything else true; a missing argument is false.
inline bool arg_bool(lua_State* L, int i) { return lua_toboolean(L, i) != 0; }

inline void push_text(lua_State* L, std::string_view s) { lua_pushlstring(L, s.data(), s.size()); }
inline void push_int(lua_State* L, int64_t v) { lua_pushinteger(L, static_cast<lua_Integer>(v)); }
inline void push_number(lua_State* L, double v) { lua_pushnumber(L, v); }
inline void push_bool(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }

}  // namespace vx::script
