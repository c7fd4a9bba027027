#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format/archive.h"
#include "format/compressed_block.h"
#include "format/rc4.h"
#include "lua_fixture.h"
#include "pack/pack_file.h"
#include "pack_test_files.h"

using vx::MemoryStore;
using vx::PackFile;

namespace {

std::string trailer(const std::string& text) {
  std::string t = text;
  t.resize(30, '\0');
  return t;
}

const std::string kExample = "xyz" + std::string("a|0|2*b|2|1") + trailer("3|11|");

}  // namespace

TEST(PackFile, WritesTheDocumentedExamplesToFiles) {
  ScratchDir dir;
  PackFile pack;
  ASSERT_TRUE(pack.Create(dir.file("two.pack")));
  EXPECT_TRUE(pack.AddText("a", "xy"));
  EXPECT_TRUE(pack.AddText("b", "z"));
  pack.Save();
  pack.Close();
  EXPECT_EQ(dir.read("two.pack"), kExample);
  EXPECT_EQ(kExample.size(), 44u);

  ASSERT_TRUE(pack.Create(dir.file("empty.pack")));
  pack.Save();
  pack.Close();
  EXPECT_EQ(dir.read("empty.pack"), trailer("0|0|"));
  EXPECT_TRUE(pack.Open(dir.file("empty.pack")));
  EXPECT_EQ(pack.EntryCount(), 0);

  // Create replaces an existing file when the new pack is saved, not before.
  ASSERT_TRUE(pack.Create(dir.file("two.pack")));
  pack.Close();
  EXPECT_EQ(dir.read("two.pack"), kExample);
  ASSERT_TRUE(pack.Create(dir.file("two.pack")));
  pack.Save();
  pack.Close();
  EXPECT_EQ(dir.read("two.pack"), trailer("0|0|"));
  // A new file exists as soon as it is created; a folder cannot become one.
  ASSERT_TRUE(pack.Create(dir.file("new.pack")));
  EXPECT_EQ(dir.read("new.pack"), "");
  EXPECT_FALSE(pack.Create(dir.file("")));
}

// Between saves the file holds the last saved pack: what is added since waits
// in memory (and reads back from there) until Save replaces the file whole.
TEST(PackFile, TheFileHoldsTheLastSavedPackUntilTheNextSave) {
  ScratchDir dir;
  const std::string path = dir.write("p", kExample);
  PackFile pack;
  ASSERT_TRUE(pack.Open(path));
  EXPECT_TRUE(pack.AddText("c", "new"));
  EXPECT_EQ(pack.ReadText("c"), "new");
  EXPECT_EQ(pack.ReadText("a"), "xy");
  EXPECT_EQ(dir.read("p"), kExample);
  PackFile other;
  ASSERT_TRUE(other.Open(path));
  EXPECT_EQ(other.EntryCount(), 2);

  pack.Save();
  const std::string saved = kExample + "new" + "a|0|2*b|2|1*c|44|3" + trailer("47|18|");
  EXPECT_EQ(dir.read("p"), saved);
  EXPECT_EQ(pack.ReadText("c"), "new");  // now read from the saved file
  EXPECT_TRUE(pack.AddText("d", "more"));
  pack.Close();  // not saved: dropped
  EXPECT_EQ(dir.read("p"), saved);
  EXPECT_EQ(other.ReadText("b"), "z");  // a reader keeps the pack it opened

  // A save that cannot write keeps the saved pack and the waiting entries.
  ASSERT_TRUE(pack.Open(path));
  pack.AddText("e", "kept");
  chmod(dir.file("").c_str(), 0555);
  pack.Save();
  chmod(dir.file("").c_str(), 0755);
  if (geteuid() != 0) {
    EXPECT_EQ(dir.read("p"), saved);
  }
  pack.Save();
  pack.Close();
  ASSERT_TRUE(pack.Open(path));
  EXPECT_EQ(pack.ReadText("e"), "kept");
  EXPECT_EQ(pack.ReadText("c"), "new");
}

TEST(PackFile, ReadsEntriesByNameAndPosition) {
  PackFile pack;
  ASSERT_TRUE(pack.Open(std::make_unique<MemoryStore>(kExample)));
  EXPECT_EQ(pack.ReadText("a"), "xy");
  EXPECT_EQ(pack.ReadBytesAt(2), "z");
  EXPECT_EQ(pack.ReadTextAt(3), "");
  EXPECT_EQ(pack.EntryName(1), "a");
  EXPECT_EQ(pack.EntryName(0), "");
  EXPECT_EQ(pack.EntryLength("a"), 2);
  EXPECT_EQ(pack.EntryLength("A"), 0);  // names are case-sensitive
  EXPECT_TRUE(pack.Contains("b"));
  EXPECT_FALSE(pack.Contains("B"));
  EXPECT_EQ(pack.ReadBytes("missing"), "");
  pack.RenameEntry("a", "c");
  EXPECT_EQ(pack.ReadText("c"), "xy");
  EXPECT_FALSE(pack.Contains("a"));
}

TEST(PackFile, NumbersTruthValuesAndZeroBytes) {
  PackFile pack;
  ASSERT_TRUE(pack.Open(std::make_unique<MemoryStore>(trailer("0|0|"))));
  EXPECT_TRUE(pack.AddNumber("half", 2.5));
  EXPECT_TRUE(pack.AddNumber("three", 3.0));
  EXPECT_TRUE(pack.AddBool("yes", true));
  EXPECT_TRUE(pack.AddText("upper", "TRUE"));
  EXPECT_TRUE(pack.AddBytes("zero", std::string("ab\0cd", 5)));
  EXPECT_TRUE(pack.AddText("wide", vx::gbk("１.５e１")));
  EXPECT_EQ(pack.ReadText("half"), "2.5");
  EXPECT_EQ(pack.ReadText("three"), "3");
  EXPECT_EQ(pack.ReadNumber("half"), 2.5);
  EXPECT_EQ(pack.ReadNumber("wide"), 15);
  EXPECT_EQ(pack.ReadNumberAt(2), 3);
  EXPECT_TRUE(pack.ReadBool("yes"));
  EXPECT_TRUE(pack.ReadBoolAt(3));
  EXPECT_FALSE(pack.ReadBool("upper"));
  EXPECT_EQ(pack.ReadText("zero"), "ab");
  EXPECT_EQ(pack.ReadBytes("zero"), std::string("ab\0cd", 5));
}

TEST(PackFile, RefusesDuplicateAndIndexBreakingNamesAndWritesWithoutAFile) {
  PackFile pack;
  EXPECT_FALSE(pack.AddText("a", "no file"));
  pack.Save();  // nothing to write to
  ASSERT_TRUE(pack.Open(std::make_unique<MemoryStore>(kExample)));
  for (std::string name : {std::string("a"), std::string("x|y"), std::string("x*y"), std::string("x\0y", 3)}) EXPECT_FALSE(pack.AddText(name, "v")) << name;
  EXPECT_TRUE(pack.AddText("A", "upper"));
  EXPECT_EQ(pack.ReadText("a"), "xy");
  EXPECT_EQ(pack.ReadText("A"), "upper");
}

TEST(PackFile, PackedEntriesRoundTrip) {
  PackFile pack;
  ASSERT_TRUE(pack.Open(std::make_unique<MemoryStore>(trailer("0|0|"))));
  std::string big(5000, 'q');
  EXPECT_TRUE(pack.AddPackedBytes("bytes", big));
  EXPECT_TRUE(pack.AddPackedText("text", std::string("hi\0there", 8)));
  EXPECT_TRUE(pack.AddPackedNumber("number", -1.25));
  EXPECT_TRUE(pack.AddPackedBool("bool", true));
  EXPECT_TRUE(pack.AddText("plain", "not packed"));
  EXPECT_TRUE(pack.AddPackedBytes("empty", ""));
  EXPECT_FALSE(pack.AddPackedText("bytes", "again"));
  EXPECT_LT(pack.EntryLength("bytes"), 100);
  EXPECT_EQ(pack.ReadBytes("bytes"), vx::compress(big));
  EXPECT_EQ(pack.ReadPackedBytes("bytes"), big);
  EXPECT_EQ(pack.ReadPackedText("text"), "hi");
  EXPECT_EQ(pack.ReadPackedNumber("number"), -1.25);
  EXPECT_TRUE(pack.ReadPackedBool("bool"));
  EXPECT_EQ(pack.ReadPackedBytes("plain"), "");
  EXPECT_EQ(pack.ReadPackedBytes("empty"), "");
  EXPECT_EQ(pack.ReadPackedText("missing"), "");
}

TEST(PackFile, SavingTwiceKeepsTheOldIndexAndReadersUseTheLastTrailer) {
  ScratchDir dir;
  PackFile pack;
  ASSERT_TRUE(pack.Create(dir.file("p")));
  pack.AddText("a", "xy");
  pack.Save();
  pack.AddText("b", "z");
  pack.Save();
  pack.Close();
  const std::string bytes = dir.read("p");
  EXPECT_EQ(bytes, "xy" + std::string("a|0|2") + trailer("2|5|") + "z" + "a|0|2*b|37|1" + trailer("38|12|"));

  PackFile reader;
  ASSERT_TRUE(reader.Open(dir.file("p")));
  EXPECT_EQ(reader.EntryCount(), 2);
  EXPECT_EQ(reader.ReadText("b"), "z");
  vx::Archive archive;  // the same layout reads as an archive container
  ASSERT_TRUE(archive.load(bytes));
  EXPECT_EQ(archive.get_text("b"), "z");
}

TEST(PackFile, OpenFailuresAndMalformedIndexes) {
  ScratchDir dir;
  PackFile pack;
  EXPECT_FALSE(pack.Open(dir.file("missing")));
  EXPECT_FALSE(pack.is_open());
  EXPECT_FALSE(pack.Open(dir.write("short", std::string(29, '\0'))));
  EXPECT_FALSE(pack.Open(dir.write("one-number", "data" + trailer("5"))));
  EXPECT_FALSE(pack.Open(dir.write("zeros", std::string(30, '\0'))));
  // A file that opened stays open after a false result: the script may write into it.
  EXPECT_TRUE(pack.is_open());
  EXPECT_TRUE(pack.AddText("late", "v"));

  // Records with fewer than three fields are skipped; ranges outside the file
  // read what lies inside it.
  const std::string index = "short|1*neg|-5|3*far|900|4*tail|2|99999*huge|0|99999999999*|0|1";
  PackFile odd;
  ASSERT_TRUE(odd.Open(std::make_unique<MemoryStore>("abcd" + index + trailer("4|" + std::to_string(index.size()) + "|"))));
  EXPECT_EQ(odd.EntryCount(), 5);
  EXPECT_FALSE(odd.Contains("short"));
  EXPECT_EQ(odd.ReadBytes("neg"), "");
  EXPECT_EQ(odd.ReadBytes("far"), "");
  EXPECT_EQ(odd.ReadBytes("tail").substr(0, 2), "cd");
  EXPECT_EQ(odd.EntryLength("huge"), INT32_MAX);
  EXPECT_EQ(odd.ReadTextAt(5), "a");  // the empty name is an ordinary name

  // Index offset and length out of range give no records.
  for (std::string t : {"-4|10|", "4|-10|", "999|10|", "0|99999999999|"}) {
    PackFile p;
    EXPECT_TRUE(p.Open(std::make_unique<MemoryStore>("abcd" + trailer(t)))) << t;
    EXPECT_EQ(p.EntryCount(), 0) << t;
  }
}

TEST(PackFile, CreateOrOpenOnAnObjectHoldingAFileClosesTheOldOneFirst) {
  ScratchDir dir;
  dir.write("one", "1" + std::string("one|0|1") + trailer("1|7|"));
  dir.write("two", "2" + std::string("two|0|1") + trailer("1|7|"));
  PackFile pack;
  ASSERT_TRUE(pack.Open(dir.file("one")));
  ASSERT_TRUE(pack.Open(dir.file("two")));
  EXPECT_EQ(pack.EntryCount(), 1);
  EXPECT_EQ(pack.ReadText("two"), "2");
  ASSERT_TRUE(pack.Create(dir.file("three")));
  EXPECT_EQ(pack.EntryCount(), 0);
  pack.AddText("x", "y");
  pack.Save();
  pack.Close();
  EXPECT_EQ(dir.read("two"), "2" + std::string("two|0|1") + trailer("1|7|"));
}

TEST(PackFile, CopySharesTheFile) {
  ScratchDir dir;
  PackFile pack;
  ASSERT_TRUE(pack.Create(dir.file("c")));
  pack.AddText("a", "1");
  PackFile copy = pack.Copy();
  pack.Close();
  EXPECT_EQ(copy.ReadText("a"), "1");
  copy.AddText("b", "2");
  copy.Save();
  copy.Close();
  PackFile reader;
  ASSERT_TRUE(reader.Open(dir.file("c")));
  EXPECT_EQ(reader.ReadText("b"), "2");
}

TEST(PackFile, ReadOnlyFilesOpenOnlyForReading) {
  ScratchDir dir;
  std::string path = dir.write("ro", kExample);
  chmod(path.c_str(), 0444);
  PackFile pack;
  EXPECT_TRUE(pack.Open(path, vx::FileHandle::Access::read));
  EXPECT_EQ(pack.ReadText("a"), "xy");
  if (geteuid() != 0) {
    EXPECT_FALSE(pack.Open(path));  // root may write anything
  }
}

TEST(Rc4, EmptyKeyRunsTheKeystreamOnTheIdentityPermutation) {
  // Identity permutation, no key schedule: keystream 02 05 07 ...
  EXPECT_EQ(vx::rc4("abc", ""), "cgd");
  EXPECT_EQ(vx::rc4(vx::rc4("some text", ""), ""), "some text");
}

TEST_F(LuaTest, PackScriptFunctionsWriteAndReadFiles) {
  ScratchDir dir;
  const std::string path = dir.file("save.dat");
  run("h = Init_pack()\nCreate_pack(h, '" + path + "')\n"
      "WriteText_pack(h, 'a', 'xy')\nWriteText_pack(h, 'b', 'z')\nWriteText_pack(h, 'a', 'again')\n"
      "Save_pack(h)\nClose_pack(h)");
  EXPECT_EQ(dir.read("save.dat"), kExample);
  EXPECT_EQ(eval("h"), "1");
  EXPECT_EQ(eval("Init_pack()"), "2");

  run("ok = Open_pack(h, '" + path + "')");
  EXPECT_EQ(eval("ok"), "true");
  EXPECT_EQ(eval("ReadText_pack(h, 'a')"), "xy");
  EXPECT_EQ(eval("ReadText_pack(h, 'missing')"), "nil");
  EXPECT_EQ(eval("ThereExist_pack(h, 'b')"), "true");
  EXPECT_EQ(eval("ThereExist_pack(h, 'B')"), "false");
  run("Close_pack(h)");
  EXPECT_EQ(eval("ReadText_pack(h, 'a')"), "nil");
  EXPECT_EQ(eval("Open_pack(h, '" + dir.file("nothing") + "')"), "false");
}

TEST_F(LuaTest, PasswordEntriesAndEmptyEntries) {
  ScratchDir dir;
  const std::string path = dir.file("secret.dat");
  run("h = Init_pack()\nCreate_pack(h, '" + path + "')\n"
      "WriteText_pack_p(h, 'pw', 'Key', 'hidden')\nWriteText_pack_p(h, 'nopw', '', 'abc')\n"
      "WriteText_pack(h, 'empty', '')\nSave_pack(h)\nClose_pack(h)\nOpen_pack(h, '" + path + "')");
  EXPECT_EQ(eval("ReadText_pack_p(h, 'pw', 'Key')"), "hidden");
  EXPECT_EQ(eval("ReadText_pack(h, 'pw')"), vx::rc4("hidden", "Key"));
  EXPECT_EQ(eval("ReadText_pack(h, 'nopw')"), "cgd");
  EXPECT_EQ(eval("ReadText_pack_p(h, 'nopw')"), "abc");
  EXPECT_NE(eval("ReadText_pack_p(h, 'pw', 'key')"), "hidden");  // a wrong password is not detected
  EXPECT_EQ(eval("ThereExist_pack(h, 'empty')"), "true");
  EXPECT_EQ(eval("ReadText_pack(h, 'empty')"), "nil");
  EXPECT_EQ(eval("ReadText_pack_p(h, 'missing', 'Key')"), "nil");
}

TEST_F(LuaTest, PackHandlesOutsideTheTableDoNothing) {
  for (const char* h : {"0", "-1", "5", "'x'", "nil"}) {
    std::string H = h;
    run("Create_pack(" + H + ", '/nonexistent/x')\nWriteText_pack(" + H + ", 'a', 'b')\nSave_pack(" + H + ")\nClose_pack(" + H + ")");
    EXPECT_EQ(eval("Open_pack(" + H + ", '/nonexistent/x')"), "false");
    EXPECT_EQ(eval("ReadText_pack(" + H + ", 'a')"), "nil");
    EXPECT_EQ(eval("ReadText_pack_p(" + H + ", 'a', 'b')"), "nil");
    EXPECT_EQ(eval("ThereExist_pack(" + H + ", 'a')"), "false");
  }
}
