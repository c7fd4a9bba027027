// INI files: lookups and edits on tricky texts, and real files written and
// read back, including a write that fails half-way.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "lua_fixture.h"
#include "util/ini_file.h"
#include "util_temp_folder.h"

using vx::textbase::gbk;

namespace {

struct FindCase {
  const char* text;  // UTF-8, stored as GBK
  const char* section;
  const char* key;
  // nullopt means the lookup must report the key as absent, which differs from an empty value.
  std::optional<std::string> expected;  // UTF-8
};

// Section and key names are trimmed and match without case. Only the first section of a name is
// searched, so y in the second [a] is not found, and the first of two equal keys wins. Lines
// before any header form section "". Quotes are stripped only when both ends hold the same quote.
TEST(UtilIni, FindValue) {
  const FindCase cases[] = {
      {"[a]\r\nx=1\r\n", "a", "x", "1"},
      {"[Video]\r\nWidth=800", "video", "WIDTH", "800"},
      {"  [ s ]  \r\n  k  =  v v  \r\n", "s", "k", "v v"},
      {"[s]\r\nk=v\r\n", " s ", " k ", "v"},
      {"[a]\nx=1\n[a]\nx=2\ny=3\n", "a", "y", std::nullopt},
      {"[a]\nx=1\n[a]\nx=2\ny=3\n", "a", "x", "1"},
      {"[a]\nx=1\nx=2\n", "a", "x", "1"},
      {"[a]\nq=\"hi there\"\n", "a", "q", "hi there"},
      {"[a]\nq='x'\n", "a", "q", "x"},
      {"[a]\nq=\"x\n", "a", "q", "\"x"},
      {"[a]\nq=\"x'\n", "a", "q", "\"x'"},
      {"[a]\nflag\n", "a", "flag", std::nullopt},
      {"[a]\n[b]\nx=1", "a", "x", std::nullopt},
      {"[a]\nx=1", "b", "x", std::nullopt},
      {"x=1\n[a]\nx=2", "", "x", "1"},
      {"x=1\n[a]\nx=2", "a", "x", "2"},
      {"[a]\nx=\n", "a", "x", ""},
      {"[a]\nx=a=b\n", "a", "x", "a=b"},
      {"[a]\n;x=1\nx=2\n", "a", "x", "2"},
      {"[a] ; note\nx=1\n", "a", "x", "1"},
      {"[a]] \nx=1\n", "a]", "x", "1"},
      {"[设置]\r\n音量=80\r\n名字 = 张三\r\n", "设置", "名字", "张三"},
      {"[a]\nx=1\n", "a", "", std::nullopt},
      {"", "a", "x", std::nullopt},
  };
  // A line without '=' is no key. An empty key never matches. Text after the last ']' of a header
  // is ignored, so "[a]] " names section "a]".
  for (const FindCase& c : cases) {
    std::optional<std::string> value = vx::util::ini::find_value(gbk(c.text), gbk(c.section), gbk(c.key));
    std::optional<std::string> expected;
    if (c.expected) expected = gbk(*c.expected);
    EXPECT_EQ(value, expected) << c.text << " [" << c.section << "] " << c.key;
  }
}

TEST(UtilIni, NamesFoldOnlySingleByteLetters) {
  // The second bytes of these two GBK characters are "A" and "a".
  EXPECT_EQ(vx::util::ini::find_value("[s]\n\x81\x41=1\n", "s", "\x81\x61"), std::nullopt);
  EXPECT_EQ(vx::util::ini::find_value("[s]\n\x81\x41=1\n", "S", "\x81\x41"), "1");
}

TEST(UtilIni, LongValuesAreReadWhole) {
  std::string value(200000, 'v');
  // A 200000-byte value must come back whole, so the reader has no fixed line length.
  EXPECT_EQ(vx::util::ini::find_value("[a]\r\nbig=" + value + "\r\n", "a", "big"), value);
}

struct SetCase {
  const char* text;  // UTF-8, stored as GBK
  const char* section;
  const char* key;
  const char* value;
  const char* expected;
};

// Only the value part of a matched line is replaced: "k = old  " becomes "k = new", keeping the
// text before the value and dropping trailing blanks. A new key goes right after the section's
// last non-blank line, below any comment, and a new section goes at the end. Added lines use the
// text's first line break, or CRLF when the text has none; a missing final break is added first.
TEST(UtilIni, SetValueChangesOneLineAndKeepsTheRest) {
  const SetCase cases[] = {
      {"", "s", "k", "v", "[s]\r\nk=v\r\n"},
      {"[s]\r\nk=old\r\n", "s", "K", "new", "[s]\r\nk=new\r\n"},
      {"; top\r\n\r\n[s]\r\nk = old  \r\n\r\n[t]\r\nz=1\r\n", "S", "k", "new",
       "; top\r\n\r\n[s]\r\nk = new\r\n\r\n[t]\r\nz=1\r\n"},
      {"[s]\r\na=1\r\n; note\r\n\r\n[t]\r\n", "s", "b", "2", "[s]\r\na=1\r\n; note\r\nb=2\r\n\r\n[t]\r\n"},
      {"[s]\na=1", "s", "b", "2", "[s]\na=1\nb=2\n"},
      {"[s]", "s", "b", "2", "[s]\r\nb=2\r\n"},
      {"[s]\n\n\n", "s", "b", "2", "[s]\nb=2\n\n\n"},
      {"[s]\na=1\n", "t", "b", "2", "[s]\na=1\n[t]\nb=2\n"},
      {"[s]\r\na=1", "t", "b", "2", "[s]\r\na=1\r\n[t]\r\nb=2\r\n"},
      {"[a]\nx=1\n[a]\nx=2\n", "a", "x", "9", "[a]\nx=9\n[a]\nx=2\n"},
      {"[a]\nx=1\n[a]\nx=2\n", "A", "y", "3", "[a]\nx=1\ny=3\n[a]\nx=2\n"},
      {"[s]\na=1\n", "", "k", "v", "k=v\n[s]\na=1\n"},
      {"# head\nk=1\n\n[s]\n", "", "j", "2", "# head\nk=1\nj=2\n\n[s]\n"},
      {"[s]\na=1\n", "s", "", "v", "[s]\na=1\n"},
      {"[s]\na=1\n", "s", "a", "", "[s]\na=\n"},
      {"[设置]\r\n名字=张三\r\n音量=80\r\n", "设置", "名字", "李四", "[设置]\r\n名字=李四\r\n音量=80\r\n"},
      {"[s]\r\nflag\r\n", "s", "flag", "1", "[s]\r\nflag\r\nflag=1\r\n"},
  };
  // An empty key leaves the text as it was, while an empty value writes "a=". Section "" inserts
  // before the first header. "flag" without '=' is no match, so a new "flag=1" line is added below
  // it.
  for (const SetCase& c : cases)
    EXPECT_EQ(vx::textbase::gbk_to_utf8(vx::util::ini::set_value(gbk(c.text), gbk(c.section), gbk(c.key), gbk(c.value))),
              c.expected)
        << c.text << " [" << c.section << "] " << c.key << "=" << c.value;
}

// Files saved with old Mac line ends: every CR ends a line, as when Windows
// reads them, and what a write adds ends in CR too.
TEST(UtilIni, CrOnlyLinesAreLinesAndWritesKeepThem) {
  // A lone CR ends a line just as CRLF and LF do, and all three may be mixed in one text.
  const FindCase finds[] = {
      {"[a]\rx=1\ry=2\r", "a", "y", "2"},
      {"[a]\rx=1\r[b]\rx=3", "b", "x", "3"},
      {"[a]\rx=1\r[b]\rx=3", "a", "x", "1"},
      {"\r\r[a]\r\r  x = 5 \r", "a", "x", "5"},
      {"[a]\r\nx=1\ry=2\nz=3", "a", "z", "3"},
      {"[a]\r\nx=1\ry=2\nz=3", "a", "y", "2"},
      {"[设置]\r名字=张三\r", "设置", "名字", "张三"},
  };
  for (const FindCase& c : finds)
    EXPECT_EQ(vx::util::ini::find_value(gbk(c.text), gbk(c.section), gbk(c.key)), gbk(*c.expected)) << c.text;

  const SetCase sets[] = {
      {"[s]\rk=old\r[t]\rk=x\r", "s", "k", "new", "[s]\rk=new\r[t]\rk=x\r"},
      {"[s]\ra=1\r", "s", "b", "2", "[s]\ra=1\rb=2\r"},
      {"[s]\ra=1", "s", "b", "2", "[s]\ra=1\rb=2\r"},
      {"[s]\ra=1\r\r[t]\r", "s", "b", "2", "[s]\ra=1\rb=2\r\r[t]\r"},
      {"[s]\ra=1\r", "t", "b", "2", "[s]\ra=1\r[t]\rb=2\r"},
      {"[s]\ra=1", "t", "b", "2", "[s]\ra=1\r[t]\rb=2\r"},
      {"[s]\r\na=1\rc=3\n", "s", "b", "2", "[s]\r\na=1\rc=3\nb=2\r\n"},  // the first line's break
  };
  for (const SetCase& c : sets)
    EXPECT_EQ(vx::util::ini::set_value(gbk(c.text), gbk(c.section), gbk(c.key), gbk(c.value)), c.expected) << c.text;

  TempFolder folder;
  folder.write("mac.ini", "[video]\rwidth=800\r[audio]\rvolume=5\r");
  EXPECT_EQ(vx::util::ini::read_string("mac.ini", "audio", "volume", ""), "5");
  // On a real file, write_string keeps the CR-only breaks, and the new key goes at the end of its
  // section, before [audio].
  ASSERT_TRUE(vx::util::ini::write_string("mac.ini", "video", "height", "600"));
  ASSERT_TRUE(vx::util::ini::write_string("mac.ini", "audio", "volume", "7"));
  EXPECT_EQ(folder.read("mac.ini"), "[video]\rwidth=800\rheight=600\r[audio]\rvolume=7\r");
  EXPECT_EQ(vx::util::ini::read_string("mac.ini", "video", "height", ""), "600");
}

TEST(UtilIni, FilesAreCreatedReadBackAndEditedInPlace) {
  TempFolder folder;
  // A missing file gives the default with its trailing blanks trimmed. write_string creates the
  // file, and "配置.INI" edits the same file because names match without case.
  EXPECT_EQ(vx::util::ini::read_string(gbk("配置.ini"), "s", "k", "default  "), "default");
  EXPECT_EQ(vx::util::ini::read_string(gbk("配置.ini"), "s", "k", ""), "");
  ASSERT_TRUE(vx::util::ini::write_string(gbk("配置.ini"), gbk("玩家"), gbk("名字"), gbk("张三")));
  ASSERT_TRUE(vx::util::ini::write_string(gbk("配置.ini"), gbk("玩家"), "level", "3"));
  ASSERT_TRUE(vx::util::ini::write_string(gbk("配置.INI"), "sound", "volume", "80"));
  EXPECT_EQ(folder.read("配置.ini"), gbk("[玩家]\r\n名字=张三\r\nlevel=3\r\n[sound]\r\nvolume=80\r\n"));
  EXPECT_EQ(vx::util::ini::read_string(gbk("配置.ini"), gbk("玩家"), gbk("名字"), ""), gbk("张三"));
  EXPECT_EQ(vx::util::ini::read_string(gbk("配置.ini"), "SOUND", "Volume", ""), "80");

  // A hand-written file keeps its comments, order, blank lines and LF line ends.
  const std::string original = "; settings\n\n[video]\nwidth = 800\n\n; audio follows\n[audio]\nvolume=5\n";
  folder.write("game.ini", original);
  ASSERT_TRUE(vx::util::ini::write_string("game.ini", "VIDEO", "width", "1024"));
  EXPECT_EQ(folder.read("game.ini"),
            "; settings\n\n[video]\nwidth = 1024\n\n; audio follows\n[audio]\nvolume=5\n");

  // No temporary files stay behind.
  int files = 0;
  // Only 配置.ini and game.ini may remain; a leftover temporary file would make this 3.
  for (auto& e : std::filesystem::directory_iterator(folder.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 2);
}

TEST(UtilIni, PathsWithBackslashesAndOtherCaseFindTheFile) {
  TempFolder folder;
  folder.write("存档/Save.ini", "[s]\r\nk=1\r\n");
  // Backslashes act as separators and names match without case; the write goes to the file under
  // its existing spelling.
  EXPECT_EQ(vx::util::ini::read_string(gbk("存档\\SAVE.ini"), "s", "k", ""), "1");
  ASSERT_TRUE(vx::util::ini::write_string(gbk("存档\\save.INI"), "s", "k", "2"));
  EXPECT_EQ(folder.read("存档/Save.ini"), "[s]\r\nk=2\r\n");
}

TEST(UtilIni, WhatCannotBeReadIsNeverReplaced) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "dir.ini");
  // A directory with the file's name, a missing parent directory, an empty path and an empty key
  // each make write_string return false. Nothing is created or replaced, and the read falls back
  // to the default.
  EXPECT_FALSE(vx::util::ini::write_string("dir.ini", "s", "k", "v"));
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "dir.ini"));
  EXPECT_EQ(vx::util::ini::read_string("dir.ini", "s", "k", "d"), "d");
  EXPECT_FALSE(vx::util::ini::write_string("missing/x.ini", "s", "k", "v"));
  EXPECT_FALSE(vx::util::ini::write_string("", "s", "k", "v"));
  EXPECT_FALSE(vx::util::ini::write_string("x.ini", "s", "", "v"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.ini"));
}

TEST(UtilIni, AWriteThatFailsHalfWayLeavesTheOldFileWhole) {
  TempFolder folder;
  const std::string original = "[s]\r\nk=old\r\n; keep me\r\n";
  folder.write("save.ini", original);
  // The child may write files of at most 64 bytes: writing the new content
  // fails part-way, as on a full disk.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    // A limit of 64 bytes, while the new content is over 1000 bytes, so the write stops part-way.
    rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool written = vx::util::ini::write_string("save.ini", "s", "k", std::string(1000, 'n'));
    _exit(written ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was reported as done";
  // The old content must be intact and no second file may remain, so the new content cannot have
  // gone straight into save.ini.
  EXPECT_EQ(folder.read("save.ini"), original);
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(folder.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1) << "the temporary file stayed behind";
}

TEST(UtilIni, ExistingFileKeepsItsPermissions) {
  TempFolder folder;
  folder.write("p.ini", "[s]\nk=1\n");
  std::filesystem::permissions(folder.path() / "p.ini", std::filesystem::perms(0640));
  // Mode 0640 must survive the rewrite.
  ASSERT_TRUE(vx::util::ini::write_string("p.ini", "s", "k", "2"));
  EXPECT_EQ(std::filesystem::status(folder.path() / "p.ini").permissions(), std::filesystem::perms(0640));
}

TEST_F(LuaTest, ConfigurationScriptFunctions) {
  TempFolder folder;
  // With no default, a missing key reads as nil. The relative name c.ini lands in the temporary
  // folder, as the final read of the file shows.
  EXPECT_EQ(eval("读配置项('c.ini', 's', 'missing')"), "nil");
  EXPECT_EQ(eval("读配置项('c.ini', 's', 'missing', '默认')"), gbk("默认"));
  EXPECT_EQ(eval("写配置项('c.ini', '节', '键', '值')"), gbk("值"));
  EXPECT_EQ(eval("读配置项('c.ini', '节', '键', '默认')"), gbk("值"));
  EXPECT_EQ(eval("写配置项('c.ini', '节', '空')"), gbk("空"));
  // An empty stored value read with an empty default gives nil, not "".
  EXPECT_EQ(eval("读配置项('c.ini', '节', '空', '')"), "nil");
  EXPECT_EQ(eval("写配置项()"), "nil");
  // A number is stored as its text.
  EXPECT_EQ(eval("写配置项('c.ini', 's', 'n', 12)"), "12");
  EXPECT_EQ(eval("读配置项('c.ini', 's', 'n')"), "12");
  // The returned value keeps its NUL, but only the bytes before the NUL are stored, so the read
  // gives "a".
  EXPECT_EQ(eval("写配置项('c.ini', 's', 'z', 'a\\0b')"), std::string("a\0b", 3));
  EXPECT_EQ(eval("读配置项('c.ini', 's', 'z')"), "a");
  EXPECT_EQ(folder.read("c.ini"), gbk("[节]\r\n键=值\r\n空=\r\n[s]\r\nn=12\r\nz=a\r\n"));
}

}  // namespace
