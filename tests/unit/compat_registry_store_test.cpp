// The registry's store file: two stores on one file (as two engines) lose
// nothing, damaged and cut lines are skipped and kept, the journal is
// compacted to a size linear in the content, and a write appends only what
// changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "compat/win32/registry_store.h"
#include "platform/directory.h"
#include "util_temp_folder.h"

using vx::compat::win32::registry::Keys;
using vx::compat::win32::registry::ParseState;
using vx::compat::win32::registry::Store;
using vx::compat::win32::registry::Value;

namespace {

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Reports {
  std::vector<std::string> messages;
  Store open(const std::string& path) {
    return Store(path, vx::platform::replace_native_file, [this](std::string_view m) { messages.emplace_back(m); });
  }
};

Value dword(const std::string& name, uint32_t v) {
  return Value{name, 4, std::string(reinterpret_cast<const char*>(&v), 4)};
}

// "V <name> 4 <data>" lines for value<i> = i.
std::string store_of_values(int count) {
  Keys keys;
  for (int i = 0; i < count; ++i) keys["hkey_current_user\\game"].values["value" + std::to_string(i)] = dword("value" + std::to_string(i), i);
  return vx::compat::win32::registry::store_text(keys, {});
}

TEST(CompatRegistryStore, ParsesLinesAndSkipsWhatItCannotRead) {
  struct Case {
    const char* text;
    size_t values;   // under key "a" (hex 61)
    size_t damaged;
  };
  const Case cases[] = {
      {"K 61\nV 78 4 01000000\n", 1, 0},
      {"K 61\nV 78 4x 01000000\nV 79 1 00\n", 1, 1},   // a changed type field
      {"K 61\nV 78 4 0100000\nV 79 1 00\n", 1, 1},     // odd data
      {"K 6z\nV 78 4 01000000\nK 61\nV 79 1 00\n", 1, 2},  // a damaged key takes its values along
      {"V 78 4 01000000\nK 61\n", 0, 1},               // a value before any key
      {"K 61\nV 78 4 01000000\nD 78\n", 0, 0},         // deleted
      {"K 61\nV 78 4 01000000\nV 79 4 0200", 1, 1},    // cut mid-line: not read shortened
      {"K 61\r\nV 78 4 01000000\r\n\r\n", 1, 0},
      {"K 61\nV 78 99999999999 00\n", 0, 1},           // a type beyond 32 bits
      {"K 61\nV 78 4 01000000 extra\n", 0, 1},
      {"K 61\nV 78 4 01000000\n\r", 1, 0},           // a cut line with nothing in it
      {"K 61\r\r\nV 78 4 01000000\n\r\r\n\r\r", 1, 0},  // nor in these
      {"K 61\nV 78 4 01000000\nK !", 1, 1},           // the damaged-section mark, cut: kept unread
      {"K 61\nV 78 4 01000000\nK 62", 1, 1},          // a whole-looking key, cut
  };
  for (const Case& c : cases) {
    Keys keys;
    ParseState state;
    vx::compat::win32::registry::parse_store_text(c.text, keys, state);
    EXPECT_EQ(keys["a"].values.size(), c.values) << c.text;
    EXPECT_EQ(state.damaged.size(), c.damaged) << c.text;
  }
}

TEST(CompatRegistryStore, TwoStoresOnOneFileLoseNothing) {
  TempFolder folder;
  Reports reports;
  const std::string path = (folder.path() / "registry.txt").string();
  Store first = reports.open(path), second = reports.open(path);
  for (int i = 0; i < 50; ++i) {
    first.refresh();
    ASSERT_TRUE(first.set_value("hkey_current_user\\game", dword("first" + std::to_string(i), i)));
    second.refresh();
    ASSERT_TRUE(second.set_value("hkey_current_user\\game", dword("second" + std::to_string(i), i)));
  }
  Store third = reports.open(path);
  third.refresh();
  EXPECT_EQ(third.keys().at("hkey_current_user\\game").values.size(), 100u);
  first.refresh();
  EXPECT_EQ(first.keys().at("hkey_current_user\\game").values.size(), 100u);
  // A deletion by one is seen by the other.
  ASSERT_TRUE(second.delete_value("hkey_current_user\\game", "first7"));
  first.refresh();
  EXPECT_EQ(first.keys().at("hkey_current_user\\game").values.count("first7"), 0u);
  EXPECT_TRUE(reports.messages.empty());
}

TEST(CompatRegistryStore, DamagedLineKeepsEverythingAndIsReportedOnce) {
  TempFolder folder;
  Reports reports;
  const std::filesystem::path path = folder.path() / "registry.txt";
  std::string text = store_of_values(100);
  const size_t at = text.find(" 4 ", text.size() / 2);
  text.replace(at, 3, " 4x ");  // one changed type field
  folder.write("registry.txt", text);
  Store store = reports.open(path.string());
  store.refresh();
  EXPECT_EQ(store.keys().at("hkey_current_user\\game").values.size(), 99u);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.set_value("hkey_current_user\\game", dword("new" + std::to_string(i), i)));
  ASSERT_EQ(reports.messages.size(), 1u);
  EXPECT_NE(reports.messages[0].find("1 damaged line"), std::string::npos);
  // Everything that was there still is, the damaged line as it was.
  const std::string after = read_all(path);
  EXPECT_EQ(after.substr(0, text.size()), text);
  Store again = reports.open(path.string());
  again.refresh();
  EXPECT_EQ(again.keys().at("hkey_current_user\\game").values.size(), 102u);
}

TEST(CompatRegistryStore, CutLastLineIsNotReadShortenedAndTheNextWriteEndsIt) {
  TempFolder folder;
  Reports reports;
  const std::filesystem::path path = folder.path() / "registry.txt";
  std::string text = store_of_values(3);
  text.resize(text.size() - 3);  // "V 76616c75653 4 0200" cut in its data
  folder.write("registry.txt", text);
  Store store = reports.open(path.string());
  store.refresh();
  EXPECT_EQ(store.keys().at("hkey_current_user\\game").values.size(), 2u);
  ASSERT_TRUE(store.set_value("hkey_current_user\\game", dword("later", 1)));
  Store again = reports.open(path.string());
  again.refresh();
  const auto& values = again.keys().at("hkey_current_user\\game").values;
  EXPECT_EQ(values.size(), 3u);
  EXPECT_EQ(values.count("value2"), 0u);
  EXPECT_EQ(values.count("later"), 1u);
  EXPECT_EQ(reports.messages.size(), 2u);  // once for each store that read it
}

TEST(CompatRegistryStore, WritesAppendWhatChangedAndCompactionKeepsTheSizeLinear) {
  TempFolder folder;
  Reports reports;
  const std::filesystem::path path = folder.path() / "registry.txt";
  Store store = reports.open(path.string());
  store.refresh();
  ASSERT_TRUE(store.set_value("hkey_current_user\\game", dword("a", 1)));
  const auto one = std::filesystem::file_size(path);
  ASSERT_TRUE(store.set_value("hkey_current_user\\game", dword("b", 2)));
  EXPECT_EQ(std::filesystem::file_size(path), 2 * one);  // the key line and one value line
  for (int i = 0; i < 20000; ++i) ASSERT_TRUE(store.set_value("hkey_current_user\\game", dword("a", i)));
  // 20,000 rewrites of one value: the file holds about the two values, not the history.
  EXPECT_LT(std::filesystem::file_size(path), 300u * 1024);
  Store again = reports.open(path.string());
  again.refresh();
  EXPECT_EQ(again.keys().at("hkey_current_user\\game").values.at("a").data, dword("a", 19999).data);
  EXPECT_EQ(again.keys().at("hkey_current_user\\game").values.size(), 2u);
}

}  // namespace
