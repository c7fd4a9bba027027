/*
 * Exercises PackFile, a container of named entries. Its file holds the entry bytes, then an index
 * of "name|offset|length" records joined by "*", then a 30-byte trailer giving the index's
 * "offset|length|" padded with zero bytes. Entries added after open or create wait in memory until
 * save appends their bytes plus a complete new index and trailer, and every reader follows the
 * last trailer. Tests run on real files in a ScratchDir or on a MemoryStore and cover typed,
 * packed and duplicate entries, malformed indexes and failed writes. The Lua functions that reach
 * packs through integer handles are tested too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "format/archive.h"
#include "format/compressed_block.h"
#include "format/rc4.h"
#include "lua_fixture.h"
#include "pack/pack_file.h"
#include "pack_test_files.h"

using vx::pack::MemoryStore;
using vx::pack::PackFile;

namespace {

// Builds the fixed 30-byte trailer by padding the index locator with zero bytes; resize would also
// cut text longer than 30.
std::string trailer(const std::string& text) {
  std::string t = text;
  t.resize(30, '\0');
  return t;
}

// Holds 3 data bytes, an 11-byte index at offset 3, and the trailer "3|11|", so the file is 3 + 11
// + 30 = 44 bytes.
const std::string kExample = "xyz" + std::string("a|0|2*b|2|1") + trailer("3|11|");

}  // namespace

TEST(PackFile, WritesTheDocumentedExamplesToFiles) {
  ScratchDir dir;
  PackFile pack;
  ASSERT_TRUE(pack.create(dir.file("two.pack")));
  EXPECT_TRUE(pack.add_text("a", "xy"));
  EXPECT_TRUE(pack.add_text("b", "z"));
  // Saving two entries writes exactly the documented example.
  pack.save();
  pack.close();
  EXPECT_EQ(dir.read("two.pack"), kExample);
  EXPECT_EQ(kExample.size(), 44u);

  // An empty pack is only a trailer pointing at a zero-length index at offset 0.
  ASSERT_TRUE(pack.create(dir.file("empty.pack")));
  pack.save();
  pack.close();
  EXPECT_EQ(dir.read("empty.pack"), trailer("0|0|"));
  // The bare trailer must also open again as a pack with no entries.
  EXPECT_TRUE(pack.open(dir.file("empty.pack")));
  EXPECT_EQ(pack.entry_count(), 0);

  // Create replaces an existing file when the new pack is saved, not before.
  ASSERT_TRUE(pack.create(dir.file("two.pack")));
  // Closing without a save leaves the earlier file byte for byte.
  pack.close();
  EXPECT_EQ(dir.read("two.pack"), kExample);
  ASSERT_TRUE(pack.create(dir.file("two.pack")));
  pack.save();
  pack.close();
  EXPECT_EQ(dir.read("two.pack"), trailer("0|0|"));
  // A new file exists as soon as it is created; a folder cannot become one.
  ASSERT_TRUE(pack.create(dir.file("new.pack")));
  // The new file is empty until its first save.
  EXPECT_EQ(dir.read("new.pack"), "");
  // dir.file("") names the scratch folder itself, so create has to fail.
  EXPECT_FALSE(pack.create(dir.file("")));
}

// Between saves the file holds the last saved pack: what is added since waits
// in memory (and reads back from there) until Save replaces the file whole.
TEST(PackFile, TheFileHoldsTheLastSavedPackUntilTheNextSave) {
  ScratchDir dir;
  const std::string path = dir.write("p", kExample);
  PackFile pack;
  ASSERT_TRUE(pack.open(path));
  EXPECT_TRUE(pack.add_text("c", "new"));
  EXPECT_EQ(pack.read_text("c"), "new");
  EXPECT_EQ(pack.read_text("a"), "xy");
  // The added entry is still only in memory, so the file is unchanged and a second reader sees two
  // entries.
  EXPECT_EQ(dir.read("p"), kExample);
  PackFile other;
  ASSERT_TRUE(other.open(path));
  EXPECT_EQ(other.entry_count(), 2);

  pack.save();
  // The save appends "new" at offset 44 and then a full 18-byte index at 47 (44 + 3), which lists
  // all three entries. The new trailer points there.
  const std::string saved = kExample + "new" + "a|0|2*b|2|1*c|44|3" + trailer("47|18|");
  EXPECT_EQ(dir.read("p"), saved);
  EXPECT_EQ(pack.read_text("c"), "new");  // now read from the saved file
  EXPECT_TRUE(pack.add_text("d", "more"));
  pack.close();  // not saved: dropped
  EXPECT_EQ(dir.read("p"), saved);
  // other opened before the save and keeps reading through its own index.
  EXPECT_EQ(other.read_text("b"), "z");  // a reader keeps the pack it opened

  // A save that cannot write keeps the saved pack and the waiting entries.
  ASSERT_TRUE(pack.open(path));
  pack.add_text("e", "kept");
  // The folder is made read-only so the save cannot write. Root ignores permissions, so the
  // unchanged-file check runs only for other users.
  chmod(dir.file("").c_str(), 0555);
  pack.save();
  chmod(dir.file("").c_str(), 0755);
  if (geteuid() != 0) {
    EXPECT_EQ(dir.read("p"), saved);
  }
  // With write access back, this save stores e, which shows the failed save kept it waiting.
  pack.save();
  pack.close();
  ASSERT_TRUE(pack.open(path));
  EXPECT_EQ(pack.read_text("e"), "kept");
  EXPECT_EQ(pack.read_text("c"), "new");
}

// Positions count from 1, so position 0 and positions past the entry count give empty results.
// Name lookups are exact.
TEST(PackFile, ReadsEntriesByNameAndPosition) {
  PackFile pack;
  ASSERT_TRUE(pack.open(std::make_unique<MemoryStore>(kExample)));
  EXPECT_EQ(pack.read_text("a"), "xy");
  EXPECT_EQ(pack.read_bytes_at(2), "z");
  EXPECT_EQ(pack.read_text_at(3), "");
  EXPECT_EQ(pack.entry_name(1), "a");
  EXPECT_EQ(pack.entry_name(0), "");
  EXPECT_EQ(pack.entry_length("a"), 2);
  EXPECT_EQ(pack.entry_length("A"), 0);  // names are case-sensitive
  EXPECT_TRUE(pack.contains("b"));
  EXPECT_FALSE(pack.contains("B"));
  EXPECT_EQ(pack.read_bytes("missing"), "");
  // After a rename the bytes answer only to the new name.
  pack.rename_entry("a", "c");
  EXPECT_EQ(pack.read_text("c"), "xy");
  EXPECT_FALSE(pack.contains("a"));
}

// Numbers and truth values are stored as text. 3.0 is written as "3" and 2.5 as "2.5".
TEST(PackFile, NumbersTruthValuesAndZeroBytes) {
  PackFile pack;
  ASSERT_TRUE(pack.open(std::make_unique<MemoryStore>(trailer("0|0|"))));
  EXPECT_TRUE(pack.add_number("half", 2.5));
  EXPECT_TRUE(pack.add_number("three", 3.0));
  EXPECT_TRUE(pack.add_bool("yes", true));
  EXPECT_TRUE(pack.add_text("upper", "TRUE"));
  EXPECT_TRUE(pack.add_bytes("zero", std::string("ab\0cd", 5)));
  // Full-width digits in GBK still parse as a number: "1.5e1" reads as 15.
  EXPECT_TRUE(pack.add_text("wide", vx::textbase::gbk("１.５e１")));
  EXPECT_EQ(pack.read_text("half"), "2.5");
  EXPECT_EQ(pack.read_text("three"), "3");
  EXPECT_EQ(pack.read_number("half"), 2.5);
  EXPECT_EQ(pack.read_number("wide"), 15);
  // Position 2 is "three", added second.
  EXPECT_EQ(pack.read_number_at(2), 3);
  EXPECT_TRUE(pack.read_bool("yes"));
  EXPECT_TRUE(pack.read_bool_at(3));
  // Only lower-case "true" reads as true.
  EXPECT_FALSE(pack.read_bool("upper"));
  // read_text stops at the first zero byte, while read_bytes keeps all five bytes.
  EXPECT_EQ(pack.read_text("zero"), "ab");
  EXPECT_EQ(pack.read_bytes("zero"), std::string("ab\0cd", 5));
}

TEST(PackFile, RefusesDuplicateAndIndexBreakingNamesAndWritesWithoutAFile) {
  PackFile pack;
  // With no file open, adds fail and save has nowhere to write.
  EXPECT_FALSE(pack.add_text("a", "no file"));
  pack.save();  // nothing to write to
  ASSERT_TRUE(pack.open(std::make_unique<MemoryStore>(kExample)));
  // A duplicate name, names holding the index separators "|" or "*", and a name with a zero byte
  // are all refused.
  for (std::string name : {std::string("a"), std::string("x|y"), std::string("x*y"), std::string("x\0y", 3)}) EXPECT_FALSE(pack.add_text(name, "v")) << name;
  // Because names are case-sensitive, "A" does not clash with "a".
  EXPECT_TRUE(pack.add_text("A", "upper"));
  EXPECT_EQ(pack.read_text("a"), "xy");
  EXPECT_EQ(pack.read_text("A"), "upper");
}

TEST(PackFile, PackedEntriesRoundTrip) {
  PackFile pack;
  ASSERT_TRUE(pack.open(std::make_unique<MemoryStore>(trailer("0|0|"))));
  std::string big(5000, 'q');
  // Packed adds store compressed bytes; 5000 repeated 'q' bytes shrink below 100.
  EXPECT_TRUE(pack.add_packed_bytes("bytes", big));
  EXPECT_TRUE(pack.add_packed_text("text", std::string("hi\0there", 8)));
  EXPECT_TRUE(pack.add_packed_number("number", -1.25));
  EXPECT_TRUE(pack.add_packed_bool("bool", true));
  EXPECT_TRUE(pack.add_text("plain", "not packed"));
  EXPECT_TRUE(pack.add_packed_bytes("empty", ""));
  // A packed add refuses a name already used by another entry.
  EXPECT_FALSE(pack.add_packed_text("bytes", "again"));
  EXPECT_LT(pack.entry_length("bytes"), 100);
  // read_bytes returns the stored compressed form unchanged, equal to compress(big).
  EXPECT_EQ(pack.read_bytes("bytes"), vx::format::compress(big));
  EXPECT_EQ(pack.read_packed_bytes("bytes"), big);
  // Packed text also stops at the first zero byte.
  EXPECT_EQ(pack.read_packed_text("text"), "hi");
  EXPECT_EQ(pack.read_packed_number("number"), -1.25);
  EXPECT_TRUE(pack.read_packed_bool("bool"));
  // The packed readers return empty for an entry that was never packed, for an empty packed entry
  // and for a missing name.
  EXPECT_EQ(pack.read_packed_bytes("plain"), "");
  EXPECT_EQ(pack.read_packed_bytes("empty"), "");
  EXPECT_EQ(pack.read_packed_text("missing"), "");
}

TEST(PackFile, SavingTwiceKeepsTheOldIndexAndReadersUseTheLastTrailer) {
  ScratchDir dir;
  PackFile pack;
  ASSERT_TRUE(pack.create(dir.file("p")));
  pack.add_text("a", "xy");
  pack.save();
  pack.add_text("b", "z");
  pack.save();
  pack.close();
  const std::string bytes = dir.read("p");
  // The first save writes "xy", a 5-byte index at 2 and a trailer, 37 bytes in all. The second
  // appends "z" at 37 and a 12-byte index at 38. The first index and trailer stay in the file
  // unused.
  EXPECT_EQ(bytes, "xy" + std::string("a|0|2") + trailer("2|5|") + "z" + "a|0|2*b|37|1" + trailer("38|12|"));

  PackFile reader;
  ASSERT_TRUE(reader.open(dir.file("p")));
  EXPECT_EQ(reader.entry_count(), 2);
  EXPECT_EQ(reader.read_text("b"), "z");
  vx::format::Archive archive;  // the same layout reads as an archive container
  ASSERT_TRUE(archive.load(bytes));
  EXPECT_EQ(archive.get_text("b"), "z");
}

TEST(PackFile, OpenFailuresAndMalformedIndexes) {
  ScratchDir dir;
  PackFile pack;
  // A missing file fails and leaves the pack closed.
  EXPECT_FALSE(pack.open(dir.file("missing")));
  EXPECT_FALSE(pack.is_open());
  // 29 bytes cannot hold the 30-byte trailer.
  EXPECT_FALSE(pack.open(dir.write("short", std::string(29, '\0'))));
  // A trailer with one number gives no index length.
  EXPECT_FALSE(pack.open(dir.write("one-number", "data" + trailer("5"))));
  // Thirty zero bytes have the trailer's size but still return false.
  EXPECT_FALSE(pack.open(dir.write("zeros", std::string(30, '\0'))));
  // A file that opened stays open after a false result: the script may write into it.
  EXPECT_TRUE(pack.is_open());
  EXPECT_TRUE(pack.add_text("late", "v"));

  // Records with fewer than three fields are skipped; ranges outside the file
  // read what lies inside it.
  const std::string index = "short|1*neg|-5|3*far|900|4*tail|2|99999*huge|0|99999999999*|0|1";
  PackFile odd;
  // The index sits after "abcd" at offset 4, and its length is computed so the trailer matches it.
  ASSERT_TRUE(odd.open(std::make_unique<MemoryStore>("abcd" + index + trailer("4|" + std::to_string(index.size()) + "|"))));
  // Five records survive, every one except "short", which has only two fields.
  EXPECT_EQ(odd.entry_count(), 5);
  EXPECT_FALSE(odd.contains("short"));
  // A negative offset, and an offset of 900 past the file's end, both read as empty.
  EXPECT_EQ(odd.read_bytes("neg"), "");
  EXPECT_EQ(odd.read_bytes("far"), "");
  // "tail" starts at offset 2, so its clipped read begins "cd" and runs on into the index bytes.
  EXPECT_EQ(odd.read_bytes("tail").substr(0, 2), "cd");
  // A length too large for 32 bits is clamped to INT32_MAX.
  EXPECT_EQ(odd.entry_length("huge"), INT32_MAX);
  EXPECT_EQ(odd.read_text_at(5), "a");  // the empty name is an ordinary name

  // Index offset and length out of range give no records.
  for (std::string t : {"-4|10|", "4|-10|", "999|10|", "0|99999999999|"}) {
    PackFile p;
    EXPECT_TRUE(p.open(std::make_unique<MemoryStore>("abcd" + trailer(t)))) << t;
    EXPECT_EQ(p.entry_count(), 0) << t;
  }
}

TEST(PackFile, CreateOrOpenOnAnObjectHoldingAFileClosesTheOldOneFirst) {
  ScratchDir dir;
  dir.write("one", "1" + std::string("one|0|1") + trailer("1|7|"));
  dir.write("two", "2" + std::string("two|0|1") + trailer("1|7|"));
  PackFile pack;
  ASSERT_TRUE(pack.open(dir.file("one")));
  // Opening a second file closes the first, so only "two" is listed.
  ASSERT_TRUE(pack.open(dir.file("two")));
  EXPECT_EQ(pack.entry_count(), 1);
  EXPECT_EQ(pack.read_text("two"), "2");
  ASSERT_TRUE(pack.create(dir.file("three")));
  // Create starts from an empty entry list, whatever was open before.
  EXPECT_EQ(pack.entry_count(), 0);
  pack.add_text("x", "y");
  pack.save();
  pack.close();
  // The save went to "three", so "two" keeps its original bytes.
  EXPECT_EQ(dir.read("two"), "2" + std::string("two|0|1") + trailer("1|7|"));
}

TEST(PackFile, CopySharesTheFile) {
  ScratchDir dir;
  PackFile pack;
  ASSERT_TRUE(pack.create(dir.file("c")));
  pack.add_text("a", "1");
  // The copy shares the file and the unsaved entry a, so it still reads a after the original
  // closes. Its save writes to the same path.
  PackFile copy = pack.copy();
  pack.close();
  EXPECT_EQ(copy.read_text("a"), "1");
  copy.add_text("b", "2");
  copy.save();
  copy.close();
  PackFile reader;
  ASSERT_TRUE(reader.open(dir.file("c")));
  EXPECT_EQ(reader.read_text("b"), "2");
}

TEST(PackFile, ReadOnlyFilesOpenOnlyForReading) {
  ScratchDir dir;
  std::string path = dir.write("ro", kExample);
  chmod(path.c_str(), 0444);
  PackFile pack;
  // Asking only for read access lets a 0444 file open.
  EXPECT_TRUE(pack.open(path, vx::platform::FileHandle::Access::read));
  EXPECT_EQ(pack.read_text("a"), "xy");
  if (geteuid() != 0) {
    // The default open wants write access and fails on a read-only file.
    EXPECT_FALSE(pack.open(path));  // root may write anything
  }
}

TEST(Rc4, EmptyKeyRunsTheKeystreamOnTheIdentityPermutation) {
  // Identity permutation, no key schedule: keystream 02 05 07 ...
  EXPECT_EQ(vx::format::rc4("abc", ""), "cgd");
  // RC4 is its own inverse: applying it twice with the same key gives the text back.
  EXPECT_EQ(vx::format::rc4(vx::format::rc4("some text", ""), ""), "some text");
}

TEST_F(LuaTest, PackScriptFunctionsWriteAndReadFiles) {
  ScratchDir dir;
  const std::string path = dir.file("save.dat");
  // The second write of 'a' is refused as a duplicate, so the saved file is exactly kExample.
  run("h = Init_pack()\nCreate_pack(h, '" + path + "')\n"
      "WriteText_pack(h, 'a', 'xy')\nWriteText_pack(h, 'b', 'z')\nWriteText_pack(h, 'a', 'again')\n"
      "Save_pack(h)\nClose_pack(h)");
  EXPECT_EQ(dir.read("save.dat"), kExample);
  // Init_pack hands out handles counting up from 1.
  EXPECT_EQ(eval("h"), "1");
  EXPECT_EQ(eval("Init_pack()"), "2");

  run("ok = Open_pack(h, '" + path + "')");
  EXPECT_EQ(eval("ok"), "true");
  EXPECT_EQ(eval("ReadText_pack(h, 'a')"), "xy");
  // A missing entry reads as nil rather than an empty string.
  EXPECT_EQ(eval("ReadText_pack(h, 'missing')"), "nil");
  EXPECT_EQ(eval("ThereExist_pack(h, 'b')"), "true");
  EXPECT_EQ(eval("ThereExist_pack(h, 'B')"), "false");
  EXPECT_EQ(eval("ThereExist_pack(4294967297, 'b')"), "false");  // handles are not wrapped to 32 bits
  run("Close_pack(h)");
  // After Close_pack the handle still exists but reads nothing.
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
  // Password entries are stored encrypted, so a plain read returns the RC4 bytes.
  EXPECT_EQ(eval("ReadText_pack(h, 'pw')"), vx::format::rc4("hidden", "Key"));
  // An empty password still runs RC4, giving the bytes the empty-key RC4 test expects.
  EXPECT_EQ(eval("ReadText_pack(h, 'nopw')"), "cgd");
  // With no password argument, the _p reader decrypts as if the password were empty.
  EXPECT_EQ(eval("ReadText_pack_p(h, 'nopw')"), "abc");
  EXPECT_NE(eval("ReadText_pack_p(h, 'pw', 'key')"), "hidden");  // a wrong password is not detected
  EXPECT_EQ(eval("ThereExist_pack(h, 'empty')"), "true");
  // An empty entry exists but reads as nil.
  EXPECT_EQ(eval("ReadText_pack(h, 'empty')"), "nil");
  EXPECT_EQ(eval("ReadText_pack_p(h, 'missing', 'Key')"), "nil");
}

TEST_F(LuaTest, PackHandlesOutsideTheTableDoNothing) {
  // None of these values names a pack, so every call must be a no-op or return false or nil.
  for (const char* h : {"0", "-1", "5", "'x'", "nil"}) {
    std::string H = h;
    run("Create_pack(" + H + ", '/nonexistent/x')\nWriteText_pack(" + H + ", 'a', 'b')\nSave_pack(" + H + ")\nClose_pack(" + H + ")");
    EXPECT_EQ(eval("Open_pack(" + H + ", '/nonexistent/x')"), "false");
    EXPECT_EQ(eval("ReadText_pack(" + H + ", 'a')"), "nil");
    EXPECT_EQ(eval("ReadText_pack_p(" + H + ", 'a', 'b')"), "nil");
    EXPECT_EQ(eval("ThereExist_pack(" + H + ", 'a')"), "false");
  }
}
