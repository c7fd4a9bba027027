// The engine's bytecode: what it compiles is the 32-bit frame layout, and
// chunks cut short, damaged or hostile are refused with a load error before
// LuaJIT reads them — never a crash.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <random>
#include <string>
#include <vector>

#include "format/luajit_bytecode.h"
#include "script/bytecode.h"

namespace {

// Sources that use every part of a dump: nested functions with upvalues,
// table templates, strings, numbers, 64-bit and complex ffi constants,
// variable names and line numbers.
const char* const kSources[] = {
    "return 1",
    "local t = {1, 2.5, 'x', true, false, k = 'v', [3.25] = 1, n = -7}\n"
    "local function f(a, ...) local b = a return function() b = b + 1 return b, t end end\n"
    "for i = 1, 3 do local g = f(i) end\nreturn f, 1e300, -0.5, 123456789012",
    "local ffi = require('ffi')\nlocal x = 0x123456789ABCDEFULL + 5LL\nlocal c = 2i\n"
    "return function() return 7ULL end",
};

// Compiles each source both stripped and unstripped, giving six chunks. A failed compile is
// reported, but its bytes are still kept, so the later tests run on whatever came out.
std::vector<std::string> compiled_chunks() {
  std::vector<std::string> chunks;
  for (const char* source : kSources)
    for (bool strip : {true, false}) {
      vx::script::CompiledChunk c = vx::script::compile_chunk(source, "@test.lua", strip);
      EXPECT_TRUE(c.ok()) << c.error;
      chunks.push_back(c.bytes);
    }
  return chunks;
}

// Loads through the engine's checked load; true when LuaJIT took the chunk.
// (Only loaded, never run: instructions are not checked.)
bool loads(lua_State* L, const std::string& bytes) {
  // load_checked leaves one value on the stack, either the function or the error text. Popping it
  // keeps the stack flat across the thousands of calls the damage tests make.
  const int status = vx::script::load_checked(L, bytes, "@t", nullptr);
  lua_pop(L, 1);
  return status == 0;
}

class Bytecode : public ::testing::Test {
 protected:
  // Each test gets a fresh state with the standard libraries, so one test's loads or globals
  // cannot reach another.
  void SetUp() override {
    L = luaL_newstate();
    luaL_openlibs(L);
  }
  void TearDown() override { lua_close(L); }
  lua_State* L = nullptr;
};

TEST_F(Bytecode, CompiledChunksAreThe32BitLayoutAndLoad) {
  for (const std::string& chunk : compiled_chunks()) {
    ASSERT_GE(chunk.size(), 5u);
    EXPECT_EQ(chunk.substr(0, 4), std::string("\x1bLJ\x02", 4));
    // Bit 0x08 of the flags byte marks two-slot frames, and compiled chunks must leave it clear.
    EXPECT_EQ(static_cast<unsigned char>(chunk[4]) & 0x08, 0) << "two-slot frame flag";
    EXPECT_TRUE(vx::format::luajit_dump_is_well_formed(chunk));
    EXPECT_TRUE(loads(L, chunk));
  }
}

TEST_F(Bytecode, EveryCutIsRefused) {
  for (const std::string& chunk : compiled_chunks())
    for (size_t size = 5; size < chunk.size(); ++size) {
      EXPECT_FALSE(vx::format::luajit_dump_is_well_formed(chunk.substr(0, size))) << size;
      EXPECT_FALSE(loads(L, chunk.substr(0, size)));
    }
}

TEST_F(Bytecode, FlippedBitsAndRandomDamageNeverCrashTheLoad) {
  // A fixed seed keeps the random damage the same on each run, so a crash can be repeated.
  std::mt19937 random(7);
  for (const std::string& chunk : compiled_chunks()) {
    // First comes every single-bit flip at every position, header included. The load's result is
    // ignored, since the test only checks that loading gets through without crashing.
    for (size_t at = 0; at < chunk.size(); ++at)
      for (int bit = 0; bit < 8; ++bit) {
        std::string damaged = chunk;
        damaged[at] = static_cast<char>(damaged[at] ^ (1 << bit));
        loads(L, damaged);
      }
    for (int round = 0; round < 3000; ++round) {
      std::string damaged = chunk;
      // Then 3000 rounds each overwrite 1 to 6 random bytes, always at index 5 or later, so the
      // header stays intact and the damage reaches the body of the dump.
      for (int n = 1 + static_cast<int>(random() % 6); n > 0; --n)
        damaged[5 + random() % (damaged.size() - 5)] = static_cast<char>(random());
      loads(L, damaged);
    }
  }
}

TEST_F(Bytecode, HostileCountsAndHeadersGiveLoadErrors) {
  // The bytes of this stripped chunk from index 5 on serve as a valid body behind the altered
  // headers below.
  const std::string stripped = vx::script::compile_chunk("return 1", "x", true).bytes;
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"another format version", std::string("\x1bLJ\x01\x02", 5) + stripped.substr(5),
       "t: cannot load incompatible bytecode"},
      {"two-slot frames (GC64)", std::string("\x1bLJ\x02\x0a", 5) + stripped.substr(5),
       "t: cannot load incompatible bytecode"},
      {"unknown flag", std::string("\x1bLJ\x02\x12", 5) + stripped.substr(5), "t: cannot load incompatible bytecode"},
      // A prototype claiming 2^32-1 instructions, constants and a huge size.
      {"huge counts", std::string("\x1bLJ\x02\x02\x0f\x00\x00\x02\x00\xff\xff\xff\xff\x0f\xff\xff\xff\xff\x0f"
                                  "\xff\xff\xff\xff\x0f\x00", 26),
       "t: cannot load malformed bytecode"},
      {"a prototype longer than the chunk", std::string("\x1bLJ\x02\x02\xff\xff\xff\x7f\x00", 10),
       "t: cannot load malformed bytecode"},
      {"a ULEB128 of 6 bytes", std::string("\x1bLJ\x02\x02\x80\x80\x80\x80\x80\x01", 11),
       "t: cannot load malformed bytecode"},
      // Cut headers: LuaJIT would read on past the chunk's end.
      {"three bytes of the signature", std::string("\x1bLJ", 3), "t: cannot load malformed bytecode"},
      {"the signature alone", std::string("\x1bLJ\x02", 4), "t: cannot load malformed bytecode"},
      // LuaJIT reads the flags of any length as 0 and goes on into the dump.
      {"header flags as a ULEB128 of 6 bytes", std::string("\x1bLJ\x02\x80\x80\x80\x80\x80\x00", 10) + stripped.substr(5),
       "t: cannot load malformed bytecode"},
      {"bytes after the end", stripped + "x", "t: cannot load malformed bytecode"},
      {"no terminator", stripped.substr(0, stripped.size() - 1), "t: cannot load malformed bytecode"},
  };
  // Each hostile chunk must give a nonzero status and exactly its message; the chunk name "@t"
  // appears as "t:" in that message.
  for (const Case& c : cases) {
    EXPECT_NE(vx::script::load_checked(L, c.bytes, "@t", nullptr), 0) << c.what;
    EXPECT_STREQ(lua_tostring(L, -1), c.message) << c.what;
    lua_pop(L, 1);
  }
}

TEST_F(Bytecode, ScriptLoadsAreCheckedToo) {
  // After this call, loadstring and load run the same checks; the cut chunk drops its last 3
  // bytes.
  vx::script::check_bytecode_of_script_loads(L);
  const std::string chunk = vx::script::compile_chunk("return 6 * 7", "x", true).bytes;
  lua_pushlstring(L, chunk.data(), chunk.size() - 3);
  lua_setglobal(L, "cut");
  lua_pushlstring(L, chunk.data(), chunk.size());
  lua_setglobal(L, "whole");
  // The script checks four things. loadstring names "(binary)" in its error, and load names the
  // given "=named". A reader function handing over header and body in two pieces still loads.
  // Plain source text still loads and runs.
  ASSERT_EQ(luaL_dostring(L,
                          "local f, e = loadstring(cut) assert(not f and e == '(binary): cannot load malformed bytecode', e)\n"
                          "f, e = load(cut, '=named') assert(not f and e == 'named: cannot load malformed bytecode', e)\n"
                          "local parts = {whole:sub(1, 4), whole:sub(5)}\n"
                          "local i = 0\n"
                          "assert(load(function() i = i + 1 return parts[i] end)() == 42)\n"
                          "assert(loadstring(whole)() == 42)\n"
                          "assert(loadstring('return ...', 'src')(5) == 5)"),
            0)
      << lua_tostring(L, -1);
}

}  // namespace
