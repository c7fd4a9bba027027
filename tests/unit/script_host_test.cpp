/*
 * Exercises the script host through the LuaTest fixture, which supplies L, run, eval and base_top.
 * Registering a native function also sets a __PROC_PTR_ global holding its address. The tests
 * cover argument conversion, re-registration, declared result counts, allocation failure, the
 * class helper, debug output, error translation, error_check and TableBuilder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <new>

#include "lua_fixture.h"
#include "platform/files.h"
#include "script/args.h"
#include "script/debug_output.h"
#include "script/error_report.h"
#include "script/registry.h"
#include "script/script_host.h"
#include "script/table_builder.h"

using vx::textbase::gbk;

namespace {

// Echoes its four arguments after conversion, so each script call shows what the getters made of
// them.
int probe(lua_State* L) {
  int32_t i = vx::script::arg_int(L, 1);
  std::string text = vx::script::arg_text(L, 2);
  bool b = vx::script::arg_bool(L, 3);
  double n = vx::script::arg_number(L, 4);
  lua_pushinteger(L, i);
  vx::script::push_text(L, text);
  vx::script::push_bool(L, b);
  lua_pushnumber(L, n);
  return 4;
}

int replaced(lua_State* L) {
  lua_pushstring(L, "second");
  return 1;
}

}  // namespace

TEST_F(LuaTest, ArgumentGettersConvertAsScriptsExpect) {
  vx::script::register_function(L, "probe", probe);
  run("function join(...) local t = {...} for i = 1, select('#', ...) do t[i] = tostring(t[i]) end return table.concat(t, ',') end");
  EXPECT_EQ(eval("join(probe('12', 'a\\0b', 0, '2.5'))"), "12,a,true,2.5");
  // Non-numeric text and a table read as 0, nil text reads as empty, and nil reads as false.
  EXPECT_EQ(eval("join(probe('abc', nil, nil, {}))"), "0,,false,0");
  // 4294967295 read as a 32-bit integer comes back as -1; missing arguments give false and 0.
  EXPECT_EQ(eval("join(probe(4294967295, 7))"), "-1,7,false,0");
  EXPECT_EQ(eval("type(__PROC_PTR_probe)"), "number");
}

TEST_F(LuaTest, RegisteringTwiceKeepsTheSecondHandler) {
  vx::script::register_function(L, "f", probe);
  vx::script::register_function(L, "f", replaced);
  EXPECT_EQ(eval("f()"), "second");
  // The pointer global follows the registration too: it now holds the address of replaced.
  EXPECT_EQ(eval("__PROC_PTR_f == " + std::to_string(reinterpret_cast<intptr_t>(&replaced))), "true");
}

static int fails_to_allocate(lua_State* L) {
  lua_pushinteger(L, 1);  // whatever it pushed before the failure is dropped
  throw std::bad_alloc();
}

static int raises_lua_error(lua_State* L) { return luaL_error(L, "plain error"); }

// An allocation failure inside a script function raises Lua's own
// out-of-memory error (which the error check translates), not LuaJIT's
// "C++ exception"; Lua errors raised by C functions pass unchanged.
TEST_F(LuaTest, AllocationFailureInAScriptFunctionRaisesOutOfMemory) {
  vx::script::register_function(L, "oom", fails_to_allocate);
  vx::script::register_function(L, "raises", raises_lua_error);
  EXPECT_EQ(eval("select(2, pcall(oom))"), "not enough memory");
  EXPECT_EQ(eval("select(2, pcall(raises))"), "plain error");
  EXPECT_EQ(eval("select(2, pcall(error, 'from error'))"), "from error");
  EXPECT_EQ(eval("select(2, pcall(function() string.rep() end)):match(\"bad argument.*\")"),
            "bad argument #1 to 'rep' (string expected, got no value)");
  // "false2": pcall returns only the status and the message, so the integer pushed before the
  // throw is not among the results.
  EXPECT_EQ(eval("tostring(pcall(oom)) .. select('#', pcall(oom))"), "false2");
}

namespace {

int gives_two(lua_State* L) {
  lua_pushinteger(L, 1);
  lua_pushinteger(L, 2);
  return 2;
}

// Pushes a value more than it returns.
int leaves_one_behind(lua_State* L) {
  lua_pushinteger(L, 1);
  lua_pushinteger(L, 2);
  return 1;
}

// Gives two results, or none for a false argument.
int two_or_none(lua_State* L) { return vx::script::arg_bool(L, 1) ? gives_two(L) : 0; }

// The third field is the declared result count; Results::or_none(2) accepts either 2 or 0 results.
const vx::script::ScriptFunction kCheckedFunctions[] = {
    {"declares_one", gives_two, 1},
    {"leaves_one_behind", leaves_one_behind, 1},
    {"two_or_none", two_or_none, vx::script::Results::or_none(2)},
    {"declares_two", gives_two, 2},
};

}  // namespace

TEST_F(LuaTest, ResultChecksStopAFunctionThatBreaksItsDeclaredCount) {
  vx::script::register_family(L, kCheckedFunctions);
  // "202" is the three counts joined: 2 for true, 0 for false and 2 from declares_two.
  EXPECT_EQ(eval("select('#', two_or_none(true)) .. select('#', two_or_none(false)) .. select('#', declares_two())"),
            "202");
  EXPECT_EQ(eval("__PROC_PTR_declares_two == " + std::to_string(reinterpret_cast<intptr_t>(&gives_two))), "true");
  // Breaking the declared count ends the process with the declared count, the returned count and
  // the pushed count. leaves_one_behind dies even though it returns 1, because it pushed 2.
  EXPECT_DEATH(eval("declares_one()"), "script function declares_one declares 1 result but returned 2 with 2 pushed");
  EXPECT_DEATH(eval("leaves_one_behind()"), "leaves_one_behind declares 1 result but returned 1 with 2 pushed");
}

TEST_F(LuaTest, EmptyChunkNameShowsAsGame) {
  // run_chunk returns false and leaves the message on the stack, which is popped afterwards.
  EXPECT_FALSE(vx::script::run_chunk(L, "error('x')", ""));
  EXPECT_EQ(std::string(lua_tostring(L, -1)), "[string \"Game\"]:1: x");
  lua_pop(L, 1);
}

TEST_F(LuaTest, ClassHelperRunsInitializersFromTheRootDown) {
  run(R"(
    log = {}
    A = class()
    function A:初始化(x) log[#log + 1] = "A" .. x end
    function A:who() return "A" end
    B = class(A)
    B["初始化"] = function(self, x) log[#log + 1] = "B" .. x end
    C = class(B)
    function C:初始化(x, y) log[#log + 1] = "C" .. x .. y; self.y = y end
    obj = C(1, 2)
    plain = class()
    function plain:late() return "late" end
  )");
  // Initializers run from the root class down with the same arguments, so A and B see 1 while C
  // sees 1 and 2.
  EXPECT_EQ(eval("table.concat(log, ' ')"), "A1 B1 C12");
  EXPECT_EQ(eval("obj:who()"), "A");
  EXPECT_EQ(eval("obj.y"), "2");
  EXPECT_EQ(eval("plain():late()"), "late");
  // who is not copied into C, yet obj:who() still reaches A's method.
  EXPECT_EQ(eval("rawget(C, 'who')"), "nil");
}

TEST_F(LuaTest, EventFunctionsExistAndStoresAreEmpty) {
  EXPECT_EQ(eval("type(屏幕获得焦点) .. type(屏幕失去焦点) .. type(窗口大小被改变)"), "functionfunctionfunction");
  EXPECT_EQ(eval("type(C_Debug) .. type(C_是否翻译) .. type(BASS_Init)"), "functionfunctionfunction");
}

TEST_F(LuaTest, DebugOutputFormatsEachArgument) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  vx::script::host().editor.open(fds[1]);
  vx::script::register_function(L, "print", vx::script::debug_output);
  run(R"(print("a", 1, true) print() print(nil) print({}) print(print, false, 2.5))");
  // The write end is closed before the single read, so the read cannot wait for more.
  close(fds[1]);
  char buf[256];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? n : 0),
            "*  a 1 true \r\n* \r\n*  nil \r\n*  table \r\n*  function  false  2.5\r\n");
}

TEST(ErrorTranslation, AppliesEachPatternOnceInOrder) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"attempt to index global 'foo' (a nil value)", "尝试索引全局 'foo' (为空值)"},
      {"x: attempt to call a nil value; attempt to call a nil value", "x: 尝试调用一个空值; attempt to call 为空值"},
      {"m: attempt to index global 'Bass音效' (a nil value)", "m: 尚未添加Bass音效支持库!"},
      {"attempt to perform arithmetic on local 'n' (a table value)", "执行局部算术操作时发生错误 'n' (为表)"},
      {"nothing known", "nothing known"},
  };
  // Inputs go in as GBK and results come back as UTF-8. In the second case the call pattern
  // applies once, so the repeat is left to a later pattern that changes only "a nil value".
  for (const Case& c : cases) EXPECT_EQ(vx::textbase::gbk_to_utf8(vx::script::translate_error(gbk(c.in))), c.out);
}

TEST_F(LuaTest, ErrorCheckReportsOnlyTextAndDropsTheMessageBoxFlag) {
  char dir[] = "/tmp/vxerrXXXXXX";
  // A temporary directory keeps error.txt away from the real working directory; the old directory
  // is restored at the end.
  ASSERT_TRUE(mkdtemp(dir));
  std::string old = vx::platform::current_directory();
  ASSERT_TRUE(vx::platform::change_directory(dir));

  EXPECT_TRUE(vx::script::host().report_with_message_box);
  lua_newtable(L);
  // A table error value is not text: error_check returns false and writes no file, but still
  // clears the message-box flag.
  EXPECT_FALSE(vx::script::error_check(L));
  EXPECT_FALSE(vx::script::host().report_with_message_box);
  lua_pop(L, 1);
  EXPECT_FALSE(vx::platform::read_native_file("error.txt"));

  // With translation turned off, the message is written as given, followed by CRLF.
  run("C_是否翻译(false)");
  lua_pushstring(L, "attempt to call a nil value");
  EXPECT_TRUE(vx::script::error_check(L));
  lua_pop(L, 1);
  EXPECT_EQ(*vx::platform::read_native_file("error.txt"), "attempt to call a nil value\r\n");

  vx::platform::change_directory(old);
}

TEST_F(LuaTest, TableBuilderBuildsAndWalksTables) {
  vx::script::TableBuilder t(L);
  t.create();
  t.set("name", std::string_view("v"));
  t.set("n", 2.5);
  t.set(1.0, true);
  vx::script::TableBuilder inner(L);
  inner.create();
  inner.set(1.0, 7.0);
  t.set("inner", inner);
  lua_pop(L, 1);  // inner stays reachable through t
  EXPECT_EQ(t.get_text("name"), "v");
  EXPECT_DOUBLE_EQ(t.get_number("n"), 2.5);
  EXPECT_TRUE(t.get_boolean(1.0));
  EXPECT_TRUE(t.is_nil("missing"));
  EXPECT_FALSE(t.is_nil("inner"));
  int keys = 0, position = 0;
  while (t.next_step(position)) ++keys;
  EXPECT_EQ(keys, 4);
  // Resets the stack to where the fixture left it, dropping the table t pushed.
  lua_settop(L, base_top);
}
