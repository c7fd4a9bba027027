// A fresh engine state and Lua state with every script function registered,
// as start-up leaves them. Each test checks that script functions leave the
// stack balanced, and every call of a family function checks that it pushed
// exactly the results its table declares (a mismatch ends the test binary
// with a message naming the function).
#pragma once
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

#include "boot/engine_lifetime.h"
#include "boot/script_library.h"
#include "textbase/encoding.h"
#include "script/lua_state.h"
#include "script/script_globals.h"
#include "script/script_host.h"

class LuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vx::boot::create_module_states();
    L = vx::script::create_state();
    vx::script::set_result_checks(true);
    vx::boot::register_all_families(L);
    vx::script::define_class_helper(L, "");
    vx::script::define_empty_event_functions(L);
    base_top = lua_gettop(L);
  }

  void TearDown() override {
    EXPECT_EQ(lua_gettop(L), base_top) << "script stack not balanced";
    vx::boot::destroy_module_states();  // closes L
  }

  // Runs UTF-8 source (converted to GBK) and fails the test on a script error.
  void run(const std::string& utf8_source) {
    if (!vx::script::run_chunk(L, vx::textbase::gbk(utf8_source), "test")) {
      std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "(no message)";
      lua_pop(L, 1);
      FAIL() << vx::textbase::gbk_to_utf8(message);
    }
  }

  // Evaluates a UTF-8 expression and returns its value as GBK text.
  std::string eval(const std::string& utf8_expression) {
    std::string source = "return " + utf8_expression;
    if (luaL_loadstring(L, vx::textbase::gbk(source).c_str()) != 0 ||
        lua_pcall(L, 0, 1, 0) != 0) {
      std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
      lua_pop(L, 1);
      ADD_FAILURE() << vx::textbase::gbk_to_utf8(message);
      return {};
    }
    size_t len = 0;
    const char* s = lua_tolstring(L, -1, &len);
    std::string value = s ? std::string(s, len) : (lua_isnil(L, -1) ? "nil" : lua_toboolean(L, -1) ? "true" : "false");
    lua_pop(L, 1);
    return value;
  }

  lua_State* L = nullptr;
  int base_top = 0;
};
