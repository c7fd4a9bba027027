// Lua's own file functions through the engine's path function: the cases
// beside the plain Windows path (no name, numbers as names, folders, other
// templates of package.path), on real files in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "lua_fixture.h"
#include "util_temp_folder.h"

using vx::textbase::gbk;

namespace {

class ScriptLuaFilePathsTest : public LuaTest {
 protected:
  TempFolder folder;
};

TEST_F(ScriptLuaFilePathsTest, CallsWithoutANameBehaveAsBefore) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"io.type(io.input())", "file"},
      {"io.input() == io.stdin", "true"},
      {"io.output(io.stdout) == io.stdout", "true"},
      {"io.type(io.output())", "file"},
      {"select('#', io.input(nil))", "1"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(eval(expression), expected) << expression;
}

TEST_F(ScriptLuaFilePathsTest, NamesThatAreNumbersOrFoldersOrNoText) {
  folder.write("12", "twelve");
  std::filesystem::create_directory(folder.path() / "Dir");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"io.open(12):read('*a')", "twelve"},
      {"select(2, loadfile('dir'))", "cannot open dir: Is a directory"},
      {"select(2, pcall(io.open, {}))", "bad argument #1 to '?' (string expected, got table)"},
      {"select(2, pcall(os.remove))", "bad argument #1 to '?' (string expected, got no value)"},
      {"select(2, pcall(os.rename, 'a'))", "bad argument #2 to '?' (string expected, got no value)"},
      {"select(2, pcall(dofile, {}))", "bad argument #1 to '?' (string expected, got table)"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(eval(expression), expected) << expression;
}

TEST_F(ScriptLuaFilePathsTest, RequireSearchesEveryTemplateOfPackagePath) {
  folder.write("mods/插件/main.lua", gbk("插件值 = ... return '返回'"));
  run("package.path = 'none\\\\?.lua;;Mods\\\\?\\\\MAIN.LUA'");
  EXPECT_EQ(vx::textbase::gbk_to_utf8(eval("require('插件')")), "返回");
  EXPECT_EQ(vx::textbase::gbk_to_utf8(eval("插件值")), "插件");
  // The chunk is named by the path as built from the template.
  folder.write("mods/坏/main.lua", "error('x')");
  EXPECT_EQ(vx::textbase::gbk_to_utf8(eval("select(2, pcall(require, '坏'))")), "Mods\\坏\\MAIN.LUA:1: x");
  run("package.path = 5");
  EXPECT_EQ(eval("select(2, pcall(require, 'anything'))"), "'package.path' must be a string");
}

// io.open reads the name as given first and looks for a case twin only when
// that fails; writing modes take the twin first, so they replace it.
TEST_F(ScriptLuaFilePathsTest, OpenFindsCaseTwinsForReadingAndWriting) {
  folder.write("Data/Save.txt", "saved");
  folder.write("exact.txt", "exact");
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"io.open('exact.txt'):read('*a')", "exact"},
      {"io.open('exact.txt', 'rb'):read('*a')", "exact"},
      {"io.open('EXACT.TXT'):read('*a')", "exact"},
      {"io.open('data\\\\save.txt', nil):read('*a')", "saved"},
      {"io.open('DATA/SAVE.TXT', 'r+'):read('*a')", "saved"},
      {"select(2, io.open('data\\\\none.txt'))", "data\\none.txt: No such file or directory"},
      {"select(3, io.open('data\\\\none.txt'))", "2"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(eval(expression), expected) << expression;
  run("local f = io.open('data/SAVE.TXT', 'w') f:write('new') f:close()");
  EXPECT_EQ(eval("io.open('Data/Save.txt'):read('*a')"), "new");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "data"));
  run("local f = io.open('Data/fresh.txt', 'w') f:write('made') f:close()");
  EXPECT_EQ(eval("io.open('data/FRESH.txt'):read('*a')"), "made");
}

}  // namespace
