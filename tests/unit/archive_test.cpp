#include <gtest/gtest.h>

#include "format/archive.h"
#include "format/container_index.h"
#include "format/number_text.h"
#include "format/script_store.h"

using vx::format::Archive;

namespace {

std::string example() { return "xyzpq" + std::string("a|0|3*b|3|2") + "5|11|" + std::string(25, '\0'); }

}  // namespace

TEST(Archive, LoadsTheDocumentedExample) {
  Archive a;
  ASSERT_TRUE(a.load(example()));
  EXPECT_EQ(a.count(), 2);
  EXPECT_EQ(a.get_text("a"), "xyz");
  EXPECT_EQ(a.get_bytes_at(2), "pq");
  EXPECT_EQ(a.name_at(3), "");
  EXPECT_EQ(a.name_at(0), "");
  EXPECT_EQ(a.get_bytes("missing"), "");
  EXPECT_EQ(a.length("b"), 2);
}

TEST(Archive, SaveWritesTheExampleAndEmptyArchives) {
  Archive a;
  a.add_text("a", "xyz");
  a.add("b", "pq");
  EXPECT_EQ(a.save(), example());
  EXPECT_EQ(a.save().size(), 46u + 11 + 30);  // a second save appends a new index and trailer
  Archive reread;
  ASSERT_TRUE(reread.load(a.save()));
  EXPECT_EQ(reread.get_text("b"), "pq");

  Archive empty;
  std::string bytes = empty.save();
  EXPECT_EQ(bytes, "0|0|" + std::string(26, '\0'));
  Archive loaded;
  EXPECT_TRUE(loaded.load(bytes));
  EXPECT_EQ(loaded.count(), 0);
}

TEST(Archive, RejectsTrailersWithoutTwoNumbersAndReadsShortInputWhole) {
  Archive a;
  for (const std::string& bad : {std::string(), std::string("junk"), std::string(30, '\0'), std::string("5|")}) {
    a.add("x", "1");
    EXPECT_FALSE(a.load(bad));
    EXPECT_EQ(a.count(), 0);
    EXPECT_FALSE(a.loaded());
  }
  // Fewer than 30 bytes: the whole input is the trailer; an index out of range reads nothing.
  EXPECT_TRUE(a.load("0|0|"));
  EXPECT_TRUE(a.load("999999|99999999999|"));
  EXPECT_EQ(a.count(), 0);
}

TEST(Archive, EntriesPointingOutsideTheDataReadOnlyWhatIsThere) {
  std::string index = "c|-5|2*a|0|3*b|2|100";
  std::string trailer = "3|" + std::to_string(index.size()) + "|";
  std::string bytes = "xyz" + index + trailer + std::string(30 - trailer.size(), '\0');
  Archive a;
  ASSERT_TRUE(a.load(bytes));
  EXPECT_EQ(a.count(), 3);
  EXPECT_EQ(a.get_bytes("a"), "xyz");
  EXPECT_EQ(a.get_bytes("c"), "");
  EXPECT_LE(a.get_bytes("b").size(), bytes.size());
}

// Offsets and lengths near the ends of the 64-bit range (library files,
// bundles and map files are outside data) read as out of range; nothing
// wraps around.
TEST(Archive, OffsetsAndLengthsNearTheLimitsReadNothing) {
  const std::string max = "9223372036854775807", min = "-9223372036854775808";
  const std::string index = "a|0|3*big|" + max + "|" + max + "*huge|1|" + max + "*low|" + min + "|" + max +
                            "*last|" + max + "|1";
  const std::string trailer = "3|" + std::to_string(index.size()) + "|";
  const std::string bytes = "xyz" + index + trailer + std::string(30 - trailer.size(), '\0');
  Archive a;
  ASSERT_TRUE(a.load(bytes));
  ASSERT_EQ(a.count(), 5);
  EXPECT_EQ(a.get_bytes("a"), "xyz");
  EXPECT_EQ(a.get_bytes("big"), "");
  EXPECT_EQ(a.get_bytes("huge"), bytes.substr(1));  // runs to the end of the data kept
  EXPECT_EQ(a.get_bytes("low"), "");
  a.replace("a", "abcdef");  // later entries move up, those at the top stay there
  EXPECT_EQ(a.get_text("a"), "abcdef");
  EXPECT_EQ(a.get_bytes("big"), "");
  EXPECT_EQ(a.get_bytes("last"), "");
  a.replace("a", "");
  EXPECT_EQ(a.get_bytes("last"), "");
  EXPECT_EQ(a.remove("a"), 1);
  EXPECT_EQ(a.get_bytes("big"), "");
}

TEST(Archive, ReplaceAndDeleteMoveLaterEntries) {
  Archive a;
  ASSERT_TRUE(a.load(example()));
  a.replace("a", "wxyz");
  EXPECT_EQ(a.get_text("a"), "wxyz");
  EXPECT_EQ(a.get_text("b"), "pq");
  std::string saved = a.save();
  EXPECT_NE(saved.find("a|0|4*b|4|2"), std::string::npos);

  Archive b;
  ASSERT_TRUE(b.load(example()));
  EXPECT_EQ(b.remove("a"), 1);
  EXPECT_EQ(b.remove("a"), 0);
  EXPECT_EQ(b.count(), 1);
  EXPECT_EQ(b.get_text("b"), "pq");
  b.replace("b", "");
  EXPECT_EQ(b.length("b"), 0);
  b.replace("nothing", "zz");
  EXPECT_EQ(b.count(), 1);
}

TEST(Archive, TypedValuesAndDuplicates) {
  Archive a;
  EXPECT_TRUE(a.add_number("n", 3.5));
  EXPECT_TRUE(a.add_boolean("t", true));
  EXPECT_TRUE(a.add_text("T", "TRUE"));
  EXPECT_FALSE(a.add("n", "other"));
  EXPECT_EQ(a.get_text("n"), "3.5");
  EXPECT_DOUBLE_EQ(a.get_number("n"), 3.5);
  EXPECT_TRUE(a.get_boolean("t"));
  EXPECT_FALSE(a.get_boolean("T"));
  a.add("z", std::string("ab\0cd", 5));
  EXPECT_EQ(a.get_text("z"), "ab");
  EXPECT_EQ(a.get_bytes("z").size(), 5u);
  a.rename("z", "y");
  EXPECT_TRUE(a.exists("y"));
  EXPECT_FALSE(a.exists("z"));
  a.replace_number("n", 10);
  EXPECT_EQ(a.get_text("n"), "10");

  Archive copy = a;
  copy.replace_text("y", "changed");
  EXPECT_EQ(a.get_text("y"), "ab");
}

TEST(NumberText, ConversionsBothWays) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{3.5, "3.5"}, {10, "10"}, {0.25, "0.25"}, {-2, "-2"}, {1e-7, "0"}, {123456.125, "123456.125"}};
  for (const Case& c : cases) EXPECT_EQ(vx::format::number_to_text(c.value), c.text);

  EXPECT_EQ(vx::format::leading_integer("  -42abc"), -42);
  EXPECT_EQ(vx::format::leading_integer("abc"), 0);
  EXPECT_EQ(vx::format::leading_integer("\xA3\xB1\xA3\xB2"), 12);  // full-width "１２"
  EXPECT_DOUBLE_EQ(vx::format::leading_number("2.5e3x"), 2500);
  EXPECT_DOUBLE_EQ(vx::format::leading_number("\xA3\xAD\xA3\xB3\xA3\xAE\xA3\xB5"), -3.5);  // "－３．５"
  EXPECT_DOUBLE_EQ(vx::format::leading_number("0x10"), 0);
  EXPECT_DOUBLE_EQ(vx::format::leading_number("inf"), 0);
  EXPECT_DOUBLE_EQ(vx::format::leading_number(".5"), 0.5);
}

TEST(ScriptStore, NotesStayWithTheirEntries) {
  vx::format::ScriptStore s;
  s.add("a", "1");
  s.add("b", "2");
  s.add("c", "3");
  EXPECT_TRUE(s.set_note("b", "pb"));
  EXPECT_TRUE(s.set_note("c", "pc"));
  EXPECT_FALSE(s.set_note("x", "p"));
  EXPECT_EQ(s.count(), 3);
  EXPECT_EQ(s.remove("a"), 1);
  EXPECT_EQ(s.get_note("b"), "pb");
  EXPECT_EQ(s.get_note("c"), "pc");
  s.rename("c", "d");
  EXPECT_EQ(s.get_note("d"), "pc");
  s.set_note_number("d", 2.5);
  EXPECT_DOUBLE_EQ(s.get_note_number("d"), 2.5);

  Archive plain;
  plain.add("b", "2");
  plain.add("d", "3");
  EXPECT_EQ(s.save(), plain.save());  // notes are not written

  vx::format::ScriptStore loaded;
  ASSERT_TRUE(loaded.load(s.save()));
  EXPECT_EQ(loaded.get_note("b"), "");
}

// Archives and pack files share one layout but take its text apart by
// different rules; they agree on what the engine writes and part only on
// malformed or huge input.
TEST(ContainerIndex, ArchiveAndPackFileRulesSideBySide) {
  using vx::format::ContainerRules;
  struct Case {
    std::string index;
    size_t archive_records, pack_records;
    int64_t archive_length, pack_length;  // of the first record
  };
  const Case cases[] = {
      {"a|0|3*b|3|2", 2, 2, 3, 3},                  // what both write
      {"a|0|", 1, 0, 0, 0},                         // an empty last field is a field only byte by byte
      {"a|0|99999999999", 1, 1, 99999999999, INT32_MAX},  // pack numbers saturate at 32 bits
      {std::string("a|0|3\0*b|1|1", 12), 2, 1, 3, 3},  // the pack index ends at a zero byte
      {"\x81|x|0|3", 1, 1, 0, 3},                   // "|" as the second byte of a GBK character
  };
  for (const Case& c : cases) {
    std::vector<vx::format::ContainerRecord> archive, pack;
    vx::format::read_container_index(c.index, ContainerRules::archive, [&](const vx::format::ContainerRecord& r) { archive.push_back(r); });
    vx::format::read_container_index(c.index, ContainerRules::pack_file, [&](const vx::format::ContainerRecord& r) { pack.push_back(r); });
    ASSERT_EQ(archive.size(), c.archive_records) << c.index;
    ASSERT_EQ(pack.size(), c.pack_records) << c.index;
    if (!archive.empty()) EXPECT_EQ(archive[0].length, c.archive_length) << c.index;
    if (!pack.empty()) EXPECT_EQ(pack[0].length, c.pack_length) << c.index;
  }
  // The trailer: the same pieces, the numbers by each rule.
  for (ContainerRules rules : {ContainerRules::archive, ContainerRules::pack_file}) {
    EXPECT_FALSE(vx::format::read_container_trailer(std::string("5|\0|3|", 6), rules));
    auto span = vx::format::read_container_trailer("5||", rules);
    ASSERT_TRUE(span);
    EXPECT_EQ(span->offset, 5);
    EXPECT_EQ(span->length, 0);
  }
  EXPECT_EQ(vx::format::read_container_trailer("0|99999999999|", ContainerRules::archive)->length, 99999999999);
  EXPECT_EQ(vx::format::read_container_trailer("0|99999999999|", ContainerRules::pack_file)->length, INT32_MAX);
}
