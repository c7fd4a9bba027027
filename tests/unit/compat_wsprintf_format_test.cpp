// The wsprintf format language: flags, width and precision, and widths far
// beyond the output, which is cut to 1,023 bytes.
#include <gtest/gtest.h>

#include <vector>

#include "compat/win32/wsprintf_format.h"

namespace {

using namespace vx::compat::win32;

// Formats with integer arguments in turn; a text argument is an index into `texts`.
std::optional<std::string> format(std::string_view fmt, std::vector<uint64_t> arguments,
                                  std::vector<std::string> texts = {}) {
  size_t at = 0;
  auto next = [&](ArgumentKind) -> std::optional<uint64_t> {
    if (at >= arguments.size()) return std::nullopt;
    return arguments[at++];
  };
  auto read = [&](uint64_t address, size_t limit) -> std::optional<std::string> {
    return texts.at(address - 1).substr(0, limit);
  };
  return wsprintf_format(fmt, next, read);
}

TEST(CompatWsprintfFormat, FlagsWidthAndPrecision) {
  const uint64_t minus_five = static_cast<uint32_t>(-5);
  EXPECT_EQ(format("%5d|%-5d|%05X|%x", {minus_five, minus_five, 255, 255}), "   -5|-5   |000FF|ff");
  EXPECT_EQ(format("%.3s|%6.2s|", {1, 1}, {"abcdef"}), "abc|    ab|");
  EXPECT_EQ(format("%I64d %lu %hd", {uint64_t{1} << 40, 7, 3}), "1099511627776 7 3");
  EXPECT_EQ(format("%d %d", {1}), std::nullopt);  // a missing argument
}

// Windows' recorded results for sizes and padding (pointers are 64 bits here).
TEST(CompatWsprintfFormat, SizesAsWindowsFormatsThem) {
  const uint64_t high = (uint64_t{0x12345} << 32) | 0x67890a, minus = static_cast<uint64_t>(-0x12345);
  const struct {
    const char* fmt;
    uint64_t value;
    const char* out;
  } cases[] = {
      {"%010ld", static_cast<uint32_t>(-1), "-000000001"},
      {"%I64X", high, "123450067890A"},
      {"%I32X", high, "67890A"},
      {"%I64d", uint64_t{543210} * 1000000, "543210000000"},
      {"%I64X", minus, "FFFFFFFFFFFEDCBB"},
      {"%I32x", minus, "fffedcbb"},
      {"%I64u", static_cast<uint64_t>(-123), "18446744073709551493"},
      {"%Id", static_cast<uint64_t>(-12345), "-12345"},
      {"%Ix", high, "123450067890a"},
      {"%Ix", minus, "fffffffffffedcbb"},
      {"%p", minus, "FFFFFFFFFFFEDCBB"},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.fmt, {c.value}), c.out) << c.fmt;
}

TEST(CompatWsprintfFormat, WidthsBeyondTheOutputAreCutToIt) {
  const struct {
    const char* fmt;
    std::string out;
  } cases[] = {
      {"%777777777x", std::string(1023, ' ')},  // the digit would come after the cut
      {"%-99999999999999999999d", "1" + std::string(1022, ' ')},
      {"%.4000000000d", std::string(1023, '0')},
      {"ab%01024d", "ab" + std::string(1021, '0')},
  };
  for (const auto& c : cases) EXPECT_EQ(format(c.fmt, {1}), c.out) << c.fmt;
}

}  // namespace
