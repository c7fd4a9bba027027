#include <gtest/gtest.h>

#include "boot/command_line.h"

TEST(CommandLine, SplitsLikeTheEditorExpects) {
  using V = std::vector<std::string>;
  EXPECT_EQ(vx::boot::split_command_line("12 abc= def"), (V{"12", "abc=", "def"}));
  EXPECT_EQ(vx::boot::split_command_line("  \"a b\"\tc\r\n"), (V{"a b", "c"}));
  EXPECT_EQ(vx::boot::split_command_line(""), V{});
  EXPECT_EQ(vx::boot::split_command_line("\"unterminated x"), V{"unterminated x"});
  // A GBK character is never split, whatever its second byte.
  EXPECT_EQ(vx::boot::split_command_line("\xB0\x20x y"), (V{"\xB0\x20x", "y"}));
  char prog[] = "vxengine", a[] = "with blank", b[] = "plain";
  char* argv[] = {prog, a, b};
  EXPECT_EQ(vx::boot::split_command_line(vx::boot::join_arguments(3, argv)), (V{"with blank", "plain"}));
}

TEST(CommandLine, JoinsArgumentsQuotedAsWindowsQuotesThem) {
  struct Case {
    const char* argument;
    const char* joined;
  };
  const Case cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"a b", "\"a b\""},
      {"a\"b", "\"a\\\"b\""},            // a quote is escaped
      {"a\\\"b", "\"a\\\\\\\"b\""},  // and the backslashes before it doubled
      {"dir\\ x\\", "\"dir\\ x\\\\\""},  // as are those before the closing quote
      {"back\\slash", "back\\slash"},
  };
  for (const Case& c : cases) {
    char prog[] = "vxengine";
    std::string arg = c.argument;
    char* argv[] = {prog, arg.data()};
    EXPECT_EQ(vx::boot::join_arguments(2, argv), c.joined) << c.argument;
  }
}
