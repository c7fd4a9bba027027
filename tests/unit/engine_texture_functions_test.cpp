// The engine's texture script functions that work without a window.
#include <gtest/gtest.h>

#include "engine/engine_state.h"
#include "lua_fixture.h"

namespace {

using EngineTextureFunctions = LuaTest;

TEST_F(EngineTextureFunctions, TextureQualityIsKeptForLaterTextures) {
  // Set before any window exists, the filter is what the next upload uses.
  run("C_置纹理质量(0x2601)");
  EXPECT_EQ(vx::engine::state().texture_filter, 0x2601u);
}

}  // namespace
