// Colour, bit, math and text functions of the script library, called from
// Lua as games call them.
#include <gtest/gtest.h>

#include "lua_fixture.h"
#include "platform/clock.h"
#include "util/address_pool.h"
#include "util/program_paths.h"
#include "util/text_helpers.h"

using vx::textbase::gbk;

namespace {

struct ScriptCase {
  const char* expression;  // UTF-8 Lua expression; several results are joined by ","
  const char* expected;    // UTF-8
};

class UtilHelpersTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    // Uses select('#', ...) rather than #t, so trailing nils are counted and shown as "nil".
    run("function all(...) local t = {...} for i = 1, select('#', ...) do t[i] = tostring(t[i]) end "
        "return table.concat(t, ',') end");
  }
};

// Results come back as GBK and are turned into UTF-8 before they are compared.
TEST_F(UtilHelpersTest, ScriptFunctionsGiveTheDocumentedValues) {
  // ARGB(a, r, g, b) packs a<<24 | b<<16 | g<<8 | r as a signed 32-bit value: 0xFF030201 gives
  // -16580095, and 300 keeps its low byte, 44. Shift counts use their low five bits: 36 acts as 4,
  // 33 as 1, 32 as 0, and -1 as 31, so 3 shifted left by 31 keeps only the top bit. A right shift
  // fills with zeros, so -1 shifted right by 28 gives 15.
  const ScriptCase cases[] = {
      // colours: bytes lowest first are red, green, blue, alpha
      {"ARGB(255, 1, 2, 3)", "-16580095"},
      {"all(ARGB分解(ARGB(255, 1, 2, 3)))", "255,1,2,3"},
      {"all(ARGB分解(-16580095 + 4294967296))", "255,1,2,3"},
      {"all(ARGB分解(ARGB(0, 300, 0, 0)))", "0,44,0,0"},
      {"ARGB(128, 0, 0, 0)", "-2147483648"},
      {"all(ARGB分解(取反色(ARGB(128, 10, 20, 30))))", "128,245,235,225"},
      {"取反色(0)", "16777215"},
      {"ARGB()", "0"},
      // bits on 32-bit patterns
      {"位与_(-1, 255)", "255"},
      {"位或_(ARGB(128, 0, 0, 0), 1)", "-2147483647"},
      {"位与_(4294967295, 7)", "7"},
      {"右移(-1, 28)", "15"},
      {"右移(-16, 0)", "-16"},
      {"右移(256, 36)", "16"},
      {"左移(1, 33)", "2"},
      {"左移(1, 31)", "-2147483648"},
      {"左移(3, -1)", "-2147483648"},
      {"左移(-1, 32)", "-1"},
      // math
      {"求反对数(0)", "1"},
      {"求反对数(1) == math.exp(1)", "true"},
      {"求平方根(16)", "4"},
      {"求平方根(-1) ~= 求平方根(-1)", "true"},
      {"求平方根()", "0"},
      // texts
      {"寻找文本('hello world', 'o', 1, false)", "5"},
      {"寻找文本('hello world', 'o', 6, false)", "8"},
      {"寻找文本('hello', '', 1, false)", "-1"},
      {"寻找文本('', 'a', 1, false)", "-1"},
      {"寻找文本('ab', 'abc', 1, false)", "-1"},
      {"寻找文本('abc', 'a', 0, false)", "1"},
      {"寻找文本('abc', 'a', -5, false)", "1"},
      {"寻找文本('abc', 'c', 3, false)", "3"},
      {"寻找文本('abc', 'c', 4, false)", "-1"},
      {"寻找文本('xabc', 'ABC', 1, true)", "2"},
      {"寻找文本('xabc', 'ABC', 1, false)", "-1"},
      {"寻找文本('xabc', 'ABC', 1)", "-1"},
      {"寻找文本('中文abc', 'abc', 1, false)", "5"},
      {"寻找文本('中文中', '中', 3, false)", "5"},
      // stepping from inside a character sees other character boundaries
      {"寻找文本('中文中', '中', 2, false)", "-1"},
      {"寻找文本('a中文', '文', 2, false)", "4"},
      {"寻找文本('a\\0b', 'b', 1, false)", "-1"},
      {"取代码('A', 1)", "65"},
      {"取代码('A')", "0"},
      {"取代码('A', 0)", "0"},
      {"取代码('A', 2)", "0"},
      {"取代码('', 1)", "0"},
      {"取代码('中', 1)", "-42"},
      {"取代码('中', 2)", "-48"},
      {"字符(65)", "A"},
      {"字符(321)", "A"},
      {"字符(256)", "nil"},
      {"字符()", "nil"},
      {"字符(-42) .. 字符(-48)", "中"},
  };
  for (const ScriptCase& c : cases)
    EXPECT_EQ(vx::textbase::gbk_to_utf8(eval(c.expression)), c.expected) << c.expression;
}

TEST_F(UtilHelpersTest, EveryFunctionIsRegisteredWithItsAddress) {
  const char* names[] = {"ARGB", "ARGB分解", "取反色", "执行脚本文件", "执行脚本文本", "写配置项", "读配置项",
                         "寻找文本", "取当前目录", "复制文件", "删除文件", "是否为调试版", "写出文本",
                         "文件是否存在", "位与_", "位或_", "左移", "右移", "取代码", "字符", "求反对数",
                         "求平方根", "延时", "取本程序文件名)", "GetIntegerAddress", "GetTextAddress",
                         "生成空白纹理", "读入粒子文件", "遍历目录"};
  for (const char* name : names) {
    std::string n = name;
    // Every function must be a global function and must also have a number under the global
    // "__PROC_PTR_" plus its name.
    EXPECT_EQ(eval("type(_G['" + n + "']) .. type(_G['__PROC_PTR_" + n + "'])"), "functionnumber") << name;
  }
  EXPECT_EQ(eval("是否为调试版()"), "false");
}

TEST_F(UtilHelpersTest, DelayBlocksForTheTimeAndNegativeTimesDoNotWait) {
  uint32_t start = vx::platform::tick_ms();
  run("延时(40)");
  EXPECT_GE(vx::platform::tick_ms() - start, 40u);
  start = vx::platform::tick_ms();
  // A negative, missing or non-number delay returns at once; one second is loose slack for a slow
  // machine.
  run("延时(-1) 延时() 延时('x')");
  EXPECT_LT(vx::platform::tick_ms() - start, 1000u);
}

// find_text takes the text, the pattern, a 1-based start and an ignore-case flag, and gives a
// 1-based position or -1.
TEST(UtilTextHelpers, FindTextComparesDoubleByteCharactersExactlyWhenIgnoringCase) {
  // 0x81 0x41 and 0x81 0x61 are two different characters whose second bytes
  // look like "A" and "a".
  EXPECT_EQ(vx::util::find_text("x\x81" "a", "\x81" "A", 1, true), -1);
  EXPECT_EQ(vx::util::find_text("x\x81" "A", "\x81" "A", 1, true), 2);
  // A start far beyond the text.
  EXPECT_EQ(vx::util::find_text("abc", "a", 4000000000LL, false), -1);
}

TEST_F(UtilHelpersTest, AddressesHoldTheValuesAndRepeatedCallsShareMemory) {
  // Text is copied only up to its first NUL, so '中文\0tail' and '中文' give the same address. Equal
  // integers share one cell as well.
  run("a1 = GetIntegerAddress(-5) a2 = GetIntegerAddress(-5) t1 = GetTextAddress('中文\\0tail') "
      "t2 = GetTextAddress('中文')");
  EXPECT_EQ(eval("a1 == a2 and t1 == t2"), "true");
  run("ffi = require('ffi')");
  EXPECT_EQ(eval("ffi.cast('int32_t*', a1)[0]"), "-5");
  EXPECT_EQ(vx::textbase::gbk_to_utf8(eval("ffi.string(ffi.cast('const char*', t1))")), "中文");

  // A cell written through its address is no longer handed out for its old value.
  run("ffi.cast('int32_t*', a1)[0] = 9");
  // A new request for -5 must get a fresh cell holding -5, while the old cell keeps the 9 written
  // into it.
  EXPECT_EQ(eval("GetIntegerAddress(-5) ~= a1"), "true");
  EXPECT_EQ(eval("ffi.cast('int32_t*', GetIntegerAddress(-5))[0]"), "-5");
  EXPECT_EQ(eval("ffi.cast('int32_t*', a1)[0]"), "9");
  // Overwrites the start of t1; a later request for the same text must still give a string reading
  // 中文.
  run("ffi.copy(ffi.cast('char*', t1), 'xy')");
  EXPECT_EQ(eval("ffi.string(ffi.cast('const char*', GetTextAddress('中文')))"), gbk("中文"));
}

TEST(UtilAddressPool, RepeatedRequestsDoNotGrowMemory) {
  vx::util::AddressPool pool;
  // Repeated requests for the same text or integer must hand back the same pointer each time. An
  // empty text gives a pointer to an empty string, not null.
  const char* first = pool.text_copy("same text");
  int32_t* cell = pool.integer_cell(7);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(pool.text_copy("same text"), first);
    EXPECT_EQ(pool.integer_cell(7), cell);
  }
  EXPECT_STREQ(pool.text_copy(""), "");
}

TEST(UtilProgramPaths, DirectoryAndFileNameOfTheProgram) {
  using vx::util::program_directory;
  // When the first flag is true, the given directory is used: its backslashes become slashes and a
  // trailing slash is kept as given. When it is false, the directory of the executable path is
  // used, ending in a slash, so "/game" gives "/". Each result is GBK.
  EXPECT_EQ(vx::util::program_directory(true, gbk("D:\\游戏\\项目"), "/opt/vx/vxengine"), gbk("D:/游戏/项目"));
  EXPECT_EQ(vx::util::program_directory(true, "/home/a/game/", "/opt/vx/vxengine"), "/home/a/game/");
  // The second byte of this GBK character is "\": it stays.
  EXPECT_EQ(vx::util::program_directory(true, "a\\\x81\\b", "/x"), "a/\x81\\b");
  EXPECT_EQ(vx::util::program_directory(false, "ignored", "/opt/游戏/game"), gbk("/opt/游戏/"));
  EXPECT_EQ(vx::util::program_directory(false, "", "/game"), "/");
  // Only the last path part is returned, converted to GBK.
  EXPECT_EQ(vx::util::program_file_name("/opt/游戏/我的游戏"), gbk("我的游戏"));
}

}  // namespace
