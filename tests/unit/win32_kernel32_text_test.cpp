// kernel32's and msvcrt's text helpers against a fake host: copying,
// joining and measuring texts, case-blind comparison and number formatting,
// with Windows' results at the edges (NULL, counts of 0 and 1, bad memory).
#include <climits>
#include <cstring>
#include <string>

#include "win32_fake_host.h"

extern "C" {
char* lstrcatA(char* dst, const char* src);
char* lstrcpynA(char* dst, const char* src, int32_t max);
int32_t lstrlenW(const char16_t* s);
int32_t _stricmp(const char* a, const char* b);
int32_t _strnicmp(const char* a, const char* b, size_t count);
char* _itoa(int32_t value, char* buffer, int32_t radix);
}

namespace {

class Kernel32Text : public win32_test::Win32Test {};

const char* const kBad = reinterpret_cast<const char*>(uintptr_t{8});

TEST_F(Kernel32Text, CopyAtMostNMinusOne) {
  const struct {
    int32_t max;
    const char* expected;  // the buffer afterwards
  } cases[] = {
      {10, "hello"}, {6, "hello"}, {5, "hell"}, {2, "h"}, {1, ""},
      {0, "xxxxxxx"},   // nothing written, the buffer is given back
      {-1, "xxxxxxx"},
  };
  for (const auto& c : cases) {
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(lstrcpynA(buffer, "hello", c.max), buffer) << c.max;
    EXPECT_STREQ(buffer, c.expected) << c.max;
  }
  char buffer[8] = "xxxxxxx";
  EXPECT_EQ(lstrcpynA(buffer, kBad, 4), nullptr);
  EXPECT_STREQ(buffer, "xxxxxxx");
  EXPECT_EQ(lstrcpynA(const_cast<char*>(kBad), "hi", 4), nullptr);
}

TEST_F(Kernel32Text, JoinTexts) {
  char buffer[16] = "ab";
  EXPECT_EQ(lstrcatA(buffer, "cd"), buffer);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(lstrcatA(buffer, ""), buffer);
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(lstrcatA(buffer, kBad), nullptr);  // nothing written
  EXPECT_STREQ(buffer, "abcd");
  EXPECT_EQ(lstrcatA(nullptr, "x"), nullptr);
}

TEST_F(Kernel32Text, WideLength) {
  EXPECT_EQ(lstrlenW(u""), 0);
  EXPECT_EQ(lstrlenW(u"abc"), 3);
  EXPECT_EQ(lstrlenW(u"\u4F60\u597D"), 2);
  EXPECT_EQ(lstrlenW(u"\U0001F600"), 2);  // a surrogate pair is two units
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenW(reinterpret_cast<const char16_t*>(kBad)), 0);
}

// Only Latin letters compare without regard to case; the sign is the order.
TEST_F(Kernel32Text, CaseBlindComparison) {
  const struct {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"abc", "ABC", 0}, {"abc", "abd", -1}, {"ABD", "abc", 1}, {"ab", "abc", -1}, {"", "", 0},
      {"_", "A", -1},  // compared in lower case, as _stricmp documents: '_' (0x5F) before 'a' (0x61)
  };
  for (const auto& c : cases) {
    const int r = _stricmp(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " " << c.b;
  }
  EXPECT_EQ(_strnicmp("abcdef", "ABCxyz", 3), 0);
  EXPECT_LT(_strnicmp("abcdef", "ABCxyz", 4), 0);
  EXPECT_EQ(_strnicmp("a", "b", 0), 0);
  EXPECT_EQ(_strnicmp("Hello", "hello", 100), 0);
}

// Radix 10 writes a sign; other radixes write the 32-bit pattern.
TEST_F(Kernel32Text, IntegerToText) {
  const struct {
    int32_t value, radix;
    const char* text;
  } cases[] = {
      {0, 10, "0"}, {12345, 10, "12345"}, {-42, 10, "-42"}, {INT_MIN, 10, "-2147483648"}, {INT_MAX, 10, "2147483647"},
      {255, 16, "ff"}, {-1, 16, "ffffffff"}, {5, 2, "101"}, {-1, 2, "11111111111111111111111111111111"},
      {35, 36, "z"}, {-8, 8, "37777777770"},
  };
  for (const auto& c : cases) {
    char buffer[40];
    EXPECT_EQ(_itoa(c.value, buffer, c.radix), buffer) << c.value << " " << c.radix;
    EXPECT_STREQ(buffer, c.text) << c.value << " " << c.radix;
  }
  char buffer[40] = "keep";
  EXPECT_EQ(_itoa(5, buffer, 1), nullptr);
  EXPECT_EQ(_itoa(5, buffer, 37), nullptr);
  EXPECT_STREQ(buffer, "keep");
}

}  // namespace
