/*
 * Converts between numbers and GBK text. to_half_width turns full-width digits, signs and spaces
 * into ASCII first, so both parsers only see ASCII number characters; they stop at the first
 * character that does not fit and give 0 when no digit comes first.
 */
#include "format/number_text.h"

#include <cstdio>
#include <cstdlib>

namespace vx::format {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string to_half_width(std::string_view gbk) {
  std::string out;
  out.reserve(gbk.size());
  for (size_t i = 0; i < gbk.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(gbk[i]);
    // Bytes below 0x81 are single-byte characters; a lead byte at the very end has no trail byte
    // and is copied alone.
    if (c < 0x81 || i + 1 >= gbk.size()) {
      out += gbk[i];
      continue;
    }
    unsigned char t = static_cast<unsigned char>(gbk[i + 1]);
    // Row A3 sits 0x80 above ASCII: 0xA3 0xB5 becomes 0x35.
    if (c == 0xA3 && t >= 0xA1 && t <= 0xFE) out += static_cast<char>(t - 0x80);
    else if (c == 0xA1 && t == 0xA1) out += ' ';
    else out.append(gbk.substr(i, 2));
    ++i;
  }
  return out;
}

int64_t leading_integer(std::string_view gbk) {
  std::string s = to_half_width(gbk);
  size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Saturates at the 64-bit range instead of wrapping on long digit runs.
  constexpr uint64_t kLimit = static_cast<uint64_t>(INT64_MAX);
  uint64_t value = 0;
  for (; i < s.size() && is_digit(s[i]); ++i) {
    const uint64_t digit = static_cast<uint64_t>(s[i] - '0');
    // The test runs before multiplying, so value * 10 + digit never passes INT64_MAX; once
    // saturated it stays there, and a minus sign then gives -INT64_MAX.
    value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
  }
  return negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
}

double leading_number(std::string_view gbk) {
  std::string s = to_half_width(gbk);
  size_t i = 0;
  while (i < s.size() && is_blank(s[i])) ++i;
  size_t start = i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t digits = 0;
  while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && is_digit(s[i])) ++i, ++digits;
  }
  // A sign or point with no digit, such as "-.", reads as 0.
  if (digits == 0) return 0;
  // The exponent counts only with at least one digit: "2e" and "2e+" read as 2, "1.5e3x" as 1500.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t e = i + 1;
    if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
    if (e < s.size() && is_digit(s[e])) {
      while (e < s.size() && is_digit(s[e])) ++e;
      i = e;
    }
  }
  return std::strtod(s.substr(start, i - start).c_str(), nullptr);
}

std::string number_to_text(double value) {
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.6f", value);
  std::string s(buf);
  // Only text with a point is trimmed, so "10" stays whole while "3.500000" ends as "3.5".
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

const char* boolean_text(bool value) { return value ? "true" : "false"; }

}  // namespace vx::format
