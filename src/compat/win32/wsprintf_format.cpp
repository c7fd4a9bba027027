/*
 * Formats text the way Windows' wsprintf does. Each conversion is parsed into a Conversion,
 * rebuilt as an equivalent printf directive and printed by snprintf. wsprintf_format walks the
 * format, asks next for each argument by kind, fetches string arguments through read and caps the
 * output at 1,023 bytes. The conversion reader and the print functions do not depend on that
 * argument source and can be used with another.
 */
#include "compat/win32/wsprintf_format.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace vx::compat::win32 {

namespace {

bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// A run of digits at text[at], no larger than `limit`; moves `at` past it.
size_t read_number(std::string_view text, size_t& at, size_t limit) {
  // Each step clamps to limit, so a long run stays at limit: "99999" with limit 1024 reads 9, 99,
  // 999, then 1024 twice.
  size_t value = 0;
  for (; at < text.size() && is_digit(text[at]); ++at)
    value = std::min(value * 10 + static_cast<size_t>(text[at] - '0'), limit);
  return value;
}

// The printf directive for `c`, ending in `length_and_type`.
std::string directive(const Conversion& c, const char* length_and_type) {
  // E.g. flags "-", width 5, precision 2 and "d" give "%-5.2d".
  std::string d = "%" + c.flags;
  if (c.width) d += std::to_string(*c.width);
  if (c.precision) d += "." + std::to_string(*c.precision);
  return d + length_and_type;
}

// snprintf's output up to its first NUL (a %c of 0 writes nothing).
template <class T>
std::string print(const std::string& directive, T value) {
  // A first call with no buffer measures the output; a zero or negative length gives empty text.
  const int n = std::snprintf(nullptr, 0, directive.c_str(), value);
  if (n <= 0) return {};
  std::string out(static_cast<size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), directive.c_str(), value);
  // E.g. "%3c" with 0 leaves two spaces.
  out.resize(std::strlen(out.c_str()));
  return out;
}

}  // namespace

Conversion read_conversion(std::string_view text, size_t& at, size_t limit, bool stars) {
  Conversion c;
  while (at < text.size() && text[at] != '\0' && std::strchr("-#0 +", text[at])) c.flags += text[at++];
  if (stars && at < text.size() && text[at] == '*') {
    c.width_argument = true;
    ++at;
  } else if (at < text.size() && is_digit(text[at])) {
    c.width = read_number(text, at, limit);
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    if (stars && at < text.size() && text[at] == '*') {
      c.precision_argument = true;
      ++at;
    } else {
      c.precision = read_number(text, at, limit);
    }
  }
  // Longest prefix first, since "I" alone would also match the start of "I64" and "I32".
  for (std::string_view prefix : {"I64", "I32", "I"}) {
    if (text.substr(at, prefix.size()) == prefix) {
      c.size = prefix;
      at += prefix.size();
      break;
    }
  }
  while (at < text.size() && (text[at] == 'l' || text[at] == 'h' || text[at] == 'w')) c.size += text[at++];
  // at stays on the type letter; the caller steps past it.
  if (at < text.size()) c.type = text[at];
  return c;
}

std::string print_integer(const Conversion& c, uint64_t value) {
  // d and i print as signed d; without a 64-bit size the value is cut to 32 bits, e.g. 0xFFFFFFFF
  // with %d prints -1.
  const bool signed_type = c.type == 'd' || c.type == 'i';
  const char type[] = {signed_type ? 'd' : c.type, '\0'};
  if (c.is_64_bit()) {
    const std::string d = directive(c, (std::string("ll") + type).c_str());
    return signed_type ? print(d, static_cast<long long>(value)) : print(d, static_cast<unsigned long long>(value));
  }
  const std::string d = directive(c, type);
  return signed_type ? print(d, static_cast<int32_t>(value)) : print(d, static_cast<uint32_t>(value));
}

std::string print_character(const Conversion& c, char value) {
  // Passed as an int through unsigned char, so bytes above 127 do not turn negative.
  return print(directive(c, "c"), static_cast<int>(static_cast<unsigned char>(value)));
}

std::string print_text(const Conversion& c, std::string_view text) {
  // The copy stops at the first NUL and gives snprintf a terminated string.
  const std::string copy(text.substr(0, text.find('\0')));
  return print(directive(c, "s"), copy.c_str());
}

std::string print_pointer(uint64_t address) {
  Conversion c;
  // Equivalent to %016llX, e.g. 0x1000 prints 0000000000001000.
  c.flags = "0", c.width = 16, c.size = "I64", c.type = 'X';
  return print_integer(c, address);
}

std::optional<std::string> wsprintf_format(std::string_view fmt, const NextArgument& next, const ReadText& read) {
  constexpr size_t kMaxOutput = 1023;
  std::string out;
  for (size_t i = 0; i < fmt.size() && out.size() < kMaxOutput; ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    size_t j = i + 1;
    // Widths and precisions are capped at 1,024, just above what the output can hold.
    Conversion c = read_conversion(fmt, j, kMaxOutput + 1, false);
    // A '%' that ends the format without a type letter is dropped and formatting stops.
    if (j >= fmt.size()) break;
    // 64 bits for "I64" and for "I", the size of a pointer (64 bits here);
    // wsprintf knows no "ll".
    const bool wide = c.size.rfind("I64", 0) == 0 || c.size == "I";
    std::optional<uint64_t> value;
    switch (c.type) {
      case 'p':
        if (!(value = next(ArgumentKind::int64))) return std::nullopt;
        out += print_pointer(*value);
        break;
      case 'd': case 'i': case 'u': case 'x': case 'X':
        if (!(value = next(wide ? ArgumentKind::int64 : ArgumentKind::int32))) return std::nullopt;
        // The size becomes "I64" or nothing, so a trailing "l" or "h" cannot change the width
        // print_integer chooses.
        c.size = wide ? "I64" : "";
        out += print_integer(c, *value);
        break;
      case 'c':
        if (!(value = next(ArgumentKind::int32))) return std::nullopt;
        out += print_character(c, static_cast<char>(*value));
        break;
      case 's': {
        if (!(value = next(ArgumentKind::text))) return std::nullopt;
        // A null address, or one read cannot read, prints "(null)".
        out += print_text(c, (*value ? read(*value, kMaxOutput) : std::nullopt).value_or("(null)"));
        break;
      }
      default:
        // Any other letter is written as itself, so "%%" gives "%" and "%q" gives "q".
        out += c.type;
    }
    // i moves to the type letter, and the loop's ++i steps past it.
    i = j;
  }
  // Size is tested only between pieces, so one conversion can overshoot and is cut here.
  if (out.size() > kMaxOutput) out.resize(kMaxOutput);
  return out;
}

}  // namespace vx::compat::win32
