// Files, directories, script running and particle files of the script
// library, on real files in a fresh folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>

#include "format/keys.h"
#include "format/rc4.h"
#include "lua_fixture.h"
#include "platform/directory.h"
#include "textbase/encoding.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "util/directory_walk.h"
#include "util/particle_file.h"
#include "util_temp_folder.h"

using vx::textbase::gbk;

namespace {

// Lua expression and the text it gives, both UTF-8.
using ScriptCaseList = std::vector<std::pair<const char*, const char*>>;

struct PatternCase {
  const char* pattern;  // UTF-8
  const char* name;     // UTF-8
  bool matches;
};

TEST(UtilDirectory, PatternsMatchAsFindFirstDoes) {
  const PatternCase cases[] = {
      {"*.*", "readme.txt", true},   {"*.*", "Makefile", true},      {"*.*", ".hidden", true},
      {"*.*", "a.b.c", true},        {"save*.*", "save1.dat", true}, {"save*.*", "SAVE", true},
      {"save*.*", "saves", true},    {"save*.*", "my_save", false},  {"*.txt*.*", "a.txt", true},
      {"*.txt*.*", "a.txt.bak", true}, {"*.txt*.*", "a.dat", false}, {"?.*", "a", true},
      {"?.*", "ab", false},          {"?.*", "中", true},             {"存档*.*", "存档1.sav", true},
      {"存档*.*", "存储.sav", false}, {"a*b*.*", "axxbyy", true},      {"a*b*.*", "axxcyy", false},
      {"*.*", "", true},
  };
  for (const PatternCase& c : cases)
    EXPECT_EQ(vx::util::pattern_matches(gbk(c.pattern), gbk(c.name)), c.matches) << c.pattern << " " << c.name;
  // Letters fold, the second bytes of GBK characters do not.
  EXPECT_FALSE(vx::util::pattern_matches("\x81\x61*.*", "\x81\x41"));
}

class UtilWalkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"存档/b.sav", "存档/A.sav", "存档/存档1.sav", "存档/无点", "存档/.隐藏",
                             "存档/子目录/deep.txt", "存档x.txt", "存档", "other.txt"}) {
      if (std::string(name) == "存档") continue;
      folder.write(name, "x");
    }
    std::filesystem::create_directory(folder.path() / std::filesystem::u8path("存档/空目录"));
  }

  std::vector<std::string> walk(const char* utf8_argument) {
    std::vector<std::string> names;
    for (const std::string& name : vx::util::walk_directory(gbk(utf8_argument)))
      names.push_back(vx::textbase::gbk_to_utf8(name));
    return names;
  }

  TempFolder folder;
};

TEST_F(UtilWalkTest, ArgumentPlusStarDotStar) {
  using Names = std::vector<std::string>;
  // Files only, sorted by name with letters upper-cased, hidden files too.
  const Names all = {".隐藏", "A.sav", "b.sav", "存档1.sav", "无点"};
  EXPECT_EQ(walk("存档/"), all);
  EXPECT_EQ(walk("存档\\"), all);
  EXPECT_EQ(walk("./存档/"), all);
  // Without the separator: the current directory's files starting with the name.
  EXPECT_EQ(walk("存档"), Names{"存档x.txt"});
  EXPECT_EQ(walk(""), (Names{"other.txt", "存档x.txt"}));
  EXPECT_EQ(walk("存档/存"), Names{"存档1.sav"});
  EXPECT_EQ(walk("存档/*.sav"), (Names{"A.sav", "b.sav", "存档1.sav"}));
  EXPECT_EQ(walk("存档/子目录/"), Names{"deep.txt"});
  EXPECT_EQ(walk("存档/空目录/"), Names{});
  EXPECT_EQ(walk("不存在/"), Names{});
  EXPECT_EQ(walk(folder.path().string().c_str()), Names{});
  EXPECT_EQ(walk((folder.path().string() + "/").c_str()), (Names{"other.txt", "存档x.txt"}));
}

class UtilFilesTest : public LuaTest {
 protected:
  TempFolder folder;
};

TEST_F(UtilFilesTest, WalkDirectoryReturnsATableOfGbkNames) {
  folder.write("图片/二.png", "");
  folder.write("图片/一.png", "");
  run("t = 遍历目录('图片/') s = table.concat(t, ',') n = #t");
  EXPECT_EQ(vx::textbase::gbk_to_utf8(eval("s")), "一.png,二.png");
  EXPECT_EQ(eval("#遍历目录('图片') + #遍历目录('nothing/') + #遍历目录()"), "0");
}

TEST_F(UtilFilesTest, CopyDeleteWriteAndExist) {
  folder.write("源.txt", gbk("内容\r\n"));
  std::filesystem::create_directory(folder.path() / "dir");
  const ScriptCaseList cases = {
      {"文件是否存在('源.txt')", "true"},
      {"文件是否存在('dir')", "true"},
      {"文件是否存在('dir/')", "true"},
      {"文件是否存在('DIR\\\\')", "true"},
      {"文件是否存在('无.txt')", "false"},
      {"文件是否存在()", "false"},
      {"复制文件('源.txt', 'dir\\\\副本.txt')", "true"},
      {"复制文件('源.txt', 'dir\\\\副本.txt')", "true"},  // replaces
      {"复制文件('无.txt', 'x.txt')", "false"},
      {"复制文件('dir', 'x.txt')", "false"},
      {"复制文件('源.txt', 'dir')", "false"},
      {"复制文件('源.txt', '源.txt')", "false"},
      {"复制文件('源.txt', 'no/such/dir/x.txt')", "false"},
      {"复制文件()", "false"},
      {"删除文件('dir')", "false"},
      {"删除文件('无.txt')", "false"},
      {"删除文件()", "false"},
  };
  for (const auto& [expression, expected] : cases) EXPECT_EQ(eval(expression), expected) << expression;
  EXPECT_EQ(folder.read("源.txt"), gbk("内容\r\n"));
  EXPECT_EQ(folder.read("dir/副本.txt"), gbk("内容\r\n"));
  EXPECT_EQ(eval("删除文件('DIR/副本.txt')"), "true");
  EXPECT_FALSE(std::filesystem::exists(folder.path() / std::filesystem::u8path("dir/副本.txt")));

  run("写出文本('out.txt', '第一\\r\\n') 写出文本('out.txt', 'ab\\0cd') 写出文本('空.txt')");
  EXPECT_EQ(folder.read("out.txt"), "ab");
  EXPECT_TRUE(std::filesystem::exists(folder.path() / std::filesystem::u8path("空.txt")));
  run("写出文本('dir', 'x') 写出文本('no/such/dir/x.txt', 'x') 写出文本('', 'x')");
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "dir"));
}

TEST_F(UtilFilesTest, ScriptsRunToTheirEndAndErrorsAreDropped) {
  folder.write("脚本/定义.lua", gbk("已定义 = '是'\nfunction 加倍(x) return x * 2 end\nreturn 1, 2, 3\n"));
  folder.write("坏.lua", "x = = 1");
  folder.write("抛出.lua", gbk("部分 = 1\nerror('boom')\n部分 = 2\n"));
  run("执行脚本文件('脚本\\\\定义.lua')");
  EXPECT_EQ(vx::textbase::gbk_to_utf8(eval("已定义 .. 加倍(21)")), "是42");
  run("执行脚本文件('坏.lua') 执行脚本文件('抛出.lua') 执行脚本文件('无.lua') 执行脚本文件() 执行脚本文件('脚本')");
  EXPECT_EQ(eval("部分"), "1");
  run("执行脚本文本('文本值 = 5') 执行脚本文本('x = = 1') 执行脚本文本('error(\"e\")') 执行脚本文本()");
  EXPECT_EQ(eval("文本值"), "5");
  // Inside a deeper call the stack of the caller is untouched too.
  EXPECT_EQ(eval("select('#', (function(a, b) 执行脚本文本('error(1)') 执行脚本文件('坏.lua') return a, b end)(1, 2))"),
            "2");
}

TEST_F(UtilFilesTest, ParticleFilesDecryptToText) {
  folder.write("火焰.lzp", vx::util::encode_particle(gbk("粒子数=100\r\n")));
  folder.write("zero.lzp", vx::format::rc4(std::string("ab\0cd", 5), vx::format::keys::kParticle));
  folder.write("empty.lzp", "");
  EXPECT_EQ(eval("读入粒子文件('火焰.lzp')"), gbk("粒子数=100\r\n"));
  EXPECT_EQ(eval("读入粒子文件('zero.lzp')"), "ab");
  EXPECT_EQ(eval("读入粒子文件('empty.lzp')"), "nil");
  EXPECT_EQ(eval("读入粒子文件('missing.lzp')"), "nil");
  EXPECT_EQ(eval("读入粒子文件()"), "nil");
  EXPECT_EQ(vx::util::decode_particle(vx::util::encode_particle("round trip")), "round trip");
}

TEST(UtilPlatformFiles, ReplaceAndCopyKeepWhatFails) {
  TempFolder folder;
  folder.write("a", "old");
  EXPECT_TRUE(vx::platform::replace_native_file("a", "new"));
  EXPECT_EQ(folder.read("a"), "new");
  std::filesystem::create_directory(folder.path() / "d");
  EXPECT_FALSE(vx::platform::replace_native_file("d", "x"));
  EXPECT_TRUE(vx::platform::copy_native_file("a", "b"));
  EXPECT_EQ(folder.read("b"), "new");
  EXPECT_FALSE(vx::platform::copy_native_file("a", "./a"));
  EXPECT_EQ(folder.read("a"), "new");
  EXPECT_TRUE(vx::platform::path_exists("d") && vx::platform::path_exists("a") && !vx::platform::path_exists("c") && !vx::platform::path_exists(""));
  auto entries = vx::platform::list_directory("");
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries->size(), 3u);
  EXPECT_FALSE(vx::platform::list_directory("a"));
}

// Only regular files are read, and only up to the size the caller allows.
TEST(UtilPlatformFiles, ReadsOnlyRegularFilesWithinTheirLimit) {
  TempFolder folder;
  folder.write("small", "12345");
  ASSERT_EQ(mkfifo("pipe", 0600), 0);
  EXPECT_FALSE(vx::platform::read_native_file("pipe"));  // at once, though nobody writes
  EXPECT_FALSE(vx::platform::read_native_file("/dev/zero"));
  EXPECT_FALSE(vx::platform::read_native_file("."));
  EXPECT_EQ(vx::platform::read_native_file("small", 5), "12345");
  EXPECT_FALSE(vx::platform::read_native_file("small", 4));
  EXPECT_EQ(vx::platform::read_file("small"), "12345");
  EXPECT_FALSE(vx::platform::copy_native_file("pipe", "copy"));
  vx::platform::FileHandle handle;
  EXPECT_FALSE(handle.open("pipe", vx::platform::FileHandle::Access::read));
}

// Names go to the system and back unchanged: GBK characters as UTF-8, bytes
// that are no GBK character as they are, and system names that GBK cannot
// hold (invalid UTF-8, characters GBK lacks) as escapes that turn back into
// the same bytes.
TEST(UtilPlatformFiles, FileNamesRoundTripThroughTheSystem) {
  struct Case {
    std::string gbk;
    std::string native;
  };
  const Case from_scripts[] = {
      {"plain.lua", "plain.lua"},
      {gbk("存档/一号.sav"), "存档/一号.sav"},
      {"\x81.lua", "\x81.lua"},            // a lead byte without its second byte
      {"\xFF.lua", "\xFF.lua"},            // never a GBK byte
      {"\x80", "\x80"},
      {"a\xB0", "a\xB0"},                  // a lead byte at the end
      {"\xF8\xA1\xF9\xE0", "\x80\xFF"},  // the escapes of system bytes
  };
  for (const Case& c : from_scripts) EXPECT_EQ(vx::textbase::gbk_to_native_name(c.gbk), c.native) << c.native;

  const std::string from_system[] = {"caf\xE9.lua", "\x81.lua", "\xFF", "한.lua", "\xF0\x9F\x98\x80", "€",
                                     "中文\xC3", "\xE4\xB8", "plain", "\xEE\x80\x80"};
  for (const std::string& native : from_system) {
    const std::string name = vx::textbase::native_name_to_gbk(native);
    EXPECT_EQ(vx::textbase::gbk_to_native_name(name), native) << native;
  }
  EXPECT_EQ(vx::textbase::native_name_to_gbk("中文.lua"), gbk("中文.lua"));
  EXPECT_EQ(vx::textbase::native_name_to_gbk("caf\xE9"), "caf\xF9\xCA");
  EXPECT_NE(vx::textbase::gbk_to_native_name("\x81.lua"), vx::textbase::gbk_to_native_name("\xFF.lua"));
}

// The case walk keeps each folder's listing while the folder is unchanged;
// a file added, removed or renamed since must be seen at once. The folders
// are dated back so that their listings are kept.
TEST(UtilPlatformFiles, CaseWalkSeesEveryChangeOfAFolder) {
  TempFolder folder;
  folder.write("Saves/Slot1.sav", "one");
  auto date_back = [&](const char* dir) {
    const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, dir, old, 0), 0);
  };
  date_back(".");
  date_back("Saves");
  using vx::platform::native_path;
  EXPECT_EQ(native_path("saves\\SLOT1.SAV"), "Saves/Slot1.sav");
  EXPECT_EQ(native_path("saves\\slot2.sav"), "Saves/slot2.sav");  // kept as given: no twin yet
  folder.write("Saves/SLOT2.sav", "two");
  EXPECT_EQ(native_path("saves\\slot2.sav"), "Saves/SLOT2.sav");
  date_back("Saves");
  EXPECT_EQ(native_path("saves\\slot2.sav"), "Saves/SLOT2.sav");
  std::filesystem::rename("Saves/SLOT2.sav", "Saves/Slot2.SAV");
  EXPECT_EQ(native_path("saves\\slot2.sav"), "Saves/Slot2.SAV");
  std::filesystem::remove("Saves/Slot2.SAV");
  date_back("Saves");
  EXPECT_EQ(native_path("saves\\slot2.sav"), "Saves/slot2.sav");
  // A folder replaced by another of the same name and date is another inode.
  std::filesystem::rename("Saves", "Old");
  folder.write("Saves/SLOT1.SAV", "new");
  date_back("Saves");
  EXPECT_EQ(native_path("saves\\slot1.sav"), "Saves/SLOT1.SAV");
}

}  // namespace
