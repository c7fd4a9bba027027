// The engine state created and destroyed many times in one process, each
// time holding script objects of every kind that needs no window. Every
// round starts from a fresh state, and tear-down closes the script state
// with the rest; the sanitizer build reports whatever it leaves behind.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdlib>
#include <string>

#include "boot/engine_lifetime.h"
#include "boot/script_library.h"
#include "textbase/encoding.h"
#include "script/lua_state.h"
#include "text/text_state.h"

namespace {

int g_finalized = 0;

int count_finalizer(lua_State*) {
  ++g_finalized;
  return 0;
}

// Runs UTF-8 source and returns its first result as text ("" on an error,
// which fails the test).
std::string eval(lua_State* L, const std::string& utf8_source) {
  if (luaL_loadstring(L, vx::textbase::gbk(utf8_source).c_str()) != 0 || lua_pcall(L, 0, 1, 0) != 0) {
    ADD_FAILURE() << vx::textbase::gbk_to_utf8(lua_tostring(L, -1) ? lua_tostring(L, -1) : "");
    lua_pop(L, 1);
    return {};
  }
  std::string value = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
  lua_pop(L, 1);
  return value;
}

TEST(EngineStateLifecycle, EachRoundStartsFreshAndTearDownReleasesIt) {
  g_finalized = 0;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::string fixtures = std::string(VX_FIXTURES) + "/images/";
  for (int round = 1; round <= 12; ++round) {
    vx::boot::create_module_states();
    lua_State* L = vx::script::create_state();
    vx::boot::register_all_families(L);

    // A finalizer that runs when tear-down closes the script state.
    lua_pushcfunction(L, count_finalizer);
    lua_setglobal(L, "count_finalizer");
    eval(L, "keep = newproxy(true); getmetatable(keep).__gc = count_finalizer");

    // Handles count from 1 again in every round.
    EXPECT_EQ(eval(L, "return C_纹理字创建('黑体', 20, true, 0)"), "1") << "round " << round;
    EXPECT_EQ(eval(L, "return C_创建文字('宋体', 16, false, false, true)"), "1");
    EXPECT_NE(eval(L, "return C_文字取宽(1, 'AB')"), "0");
    EXPECT_EQ(eval(L, "return C_图创建L('" + fixtures + "png_rgba.png', false)"), "1");
    EXPECT_EQ(eval(L, "return Init_pack()"), "1");
    EXPECT_NE(eval(L, "return GetTextAddress('kept') ~= GetIntegerAddress(7) and 'ok'"), "");
    eval(L, "BASS_Init()");
    EXPECT_EQ(vx::text::state().texture_texts.count(), 1);

    vx::boot::destroy_module_states();
    EXPECT_EQ(g_finalized, round) << "the script state was not closed by tear-down";
  }
}

}  // namespace
