// Argument getters and result pushers used by every script function.
// Getters never raise script errors: a missing or wrong-typed argument reads
// as empty text, 0 or false. Positions are 1-based.
#pragma once
#include <lua.hpp>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>

#include "script/handle_table.h"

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

// The object of the handle in argument i, or nullptr when the argument names
// no entry of `table`. Handles are read at full width, so a number beyond 32
// bits names nothing rather than the entry its low bits would give.
template <typename T>
T* handle_arg(lua_State* L, int i, const HandleTable<T>& table) {
  return table.find(arg_int64(L, i));
}

// A text result, nil when it is empty.
inline void push_text_or_nil(lua_State* L, std::string_view s) {
  if (s.empty())
    lua_pushnil(L);
  else
    push_text(L, s);
}

// A table holding the values at 1..n: integers, numbers or texts.
template <typename Values>
void push_array(lua_State* L, const Values& values) {
  lua_createtable(L, static_cast<int>(std::size(values)), 0);
  int key = 0;
  for (const auto& v : values) {
    using V = std::remove_cvref_t<decltype(v)>;
    if constexpr (std::is_integral_v<V>)
      push_int(L, v);
    else if constexpr (std::is_floating_point_v<V>)
      push_number(L, v);
    else
      push_text(L, v);
    lua_rawseti(L, -2, ++key);
  }
}

}  // namespace vx::script
