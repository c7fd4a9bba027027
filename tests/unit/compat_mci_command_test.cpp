// The words of MCI command strings: white space, quotes, keywords in any
// case after the verb and the device, and counts.
#include <gtest/gtest.h>

#include "compat/win32/mci_command.h"

namespace {

using namespace vx::compat::win32::mci;
using Words = std::vector<std::string>;

TEST(CompatMciCommand, SplitsAtWhiteSpaceAndKeepsQuotedPartsWhole) {
  const struct {
    std::string command;
    Words words;
  } cases[] = {
      {"", {}},
      {" \t\r\n", {}},
      {"play bgm", {"play", "bgm"}},
      {"  open   c:\\a.mid\talias m\n", {"open", "c:\\a.mid", "alias", "m"}},
      {"open \"music\\title theme.mid\" alias bgm", {"open", "music\\title theme.mid", "alias", "bgm"}},
      {"open \"\" alias x", {"open", "", "alias", "x"}},
      {"open \"unclosed quote", {"open", "unclosed quote"}},
      {"open \"", {"open", ""}},
      {"a\"b c", {"a\"b", "c"}},  // a quote inside a word is part of it
  };
  for (const auto& c : cases) EXPECT_EQ(split_command(c.command), c.words) << c.command;
}

TEST(CompatMciCommand, KeywordsAreLookedForAfterTheVerbAndTheDevice) {
  const Words words = split_command("play TO From 10 TO 5000 Repeat");
  EXPECT_EQ(value_after(words, "from"), "10");
  EXPECT_EQ(value_after(words, "to"), "5000");  // "TO" as the device is no keyword
  EXPECT_TRUE(has_word(words, "repeat"));
  EXPECT_FALSE(value_after(words, "repeat"));  // the last word has no value
  EXPECT_FALSE(has_word(words, "wait"));
  EXPECT_FALSE(has_word(split_command("wait"), "wait"));
}

TEST(CompatMciCommand, CountsStartWithADigit) {
  const struct {
    std::string word;
    std::optional<int64_t> value;
  } cases[] = {
      {"0", 0}, {"5000", 5000}, {"12ms", 12}, {"", std::nullopt}, {"-1", std::nullopt},
      {"+5", std::nullopt}, {" 5", std::nullopt}, {"99999999999999999999999", INT64_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(number(c.word), c.value) << c.word;
}

}  // namespace
