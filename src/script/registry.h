// Registration of script functions. Each family keeps a table of
// ScriptFunction with names written in UTF-8 in our sources; they are
// registered under their GBK bytes, each with its "__PROC_PTR_" twin holding
// the native entry point's address.
#pragma once
#include <lua.hpp>

#include <span>
#include <string_view>

namespace vx::script {

// The results a script function gives: always `count`, or, for the functions
// that give nothing when they fail, either `count` or none.
class Results {
 public:
  constexpr Results(int count) : count_(count) {}
  static constexpr Results or_none(int count) {
    Results r(count);
    r.or_none_ = true;
    return r;
  }

  constexpr bool allows(int n) const { return n == count_ || (or_none_ && n == 0); }
  constexpr int count() const { return count_; }
  constexpr bool may_give_none() const { return or_none_; }

 private:
  int count_;
  bool or_none_ = false;
};

// A row of a family's table. The "///" block above each row describes its
// function for docs/script-api.md (tools/script_api_doc reads it):
//
//   /// args: name: type, … in call order ("–" for none)
//   /// results: what it returns ("none" for nothing)
//   /// zh: one line in Chinese
//   /// en: one line in English
//
// A line that starts with a further blank continues the field above it.
// Types: text (a GBK byte string), integer, number, boolean, table, handle
// (an integer from the family's create function), colour (an integer colour
// value as ARGB builds it), texture (an OpenGL texture name, 0 = none).
struct ScriptFunction {
  const char* name;  // UTF-8
  lua_CFunction function;
  Results results;
};

using ScriptFunctions = std::span<const ScriptFunction>;

// Registers one function under a GBK name; a later registration of the same
// name replaces the earlier one.
void register_function(lua_State* L, std::string_view gbk_name, lua_CFunction function);

// Registers every function of a family, in table order. With result checks
// on, each is registered behind a check of its results (see below); its
// "__PROC_PTR_" twin still holds the function's own address.
void register_family(lua_State* L, ScriptFunctions family);

// Result checks: a function registered while they are on ends the process
// with a message naming it when a call leaves a different number of values
// on the stack than it returns, or returns a count its table entry does not
// declare. On in builds with assertions and when VX_CHECK_RESULTS is set
// (the game tests set it); unit tests switch them on for their states. Calls
// cost nothing extra while they are off.
void set_result_checks(bool on);

}  // namespace vx::script
