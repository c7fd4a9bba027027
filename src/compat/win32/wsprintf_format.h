// Windows' wsprintf format language (%d %i %u %x %X %c %s %p with flags,
// width, precision, the "l" and "h" sizes, "I64", "I32" and "I"), on its own so that it
// can be tested and fuzzed apart from where the arguments come from. The
// reader of one conversion and the printing of its value are shared with
// FormatMessage's "%1!format!" inserts.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx::compat::win32 {

// One conversion as written after its '%'.
struct Conversion {
  std::string flags;                       // any of "-#0 +"
  std::optional<size_t> width, precision;  // cut to the reader's limit
  bool width_argument = false;             // '*': the width is an argument
  bool precision_argument = false;         // ".*": so is the precision
  std::string size;                        // "I64", "I32", "I" and then any of "h", "l", "w"
  char type = '\0';                        // '\0' when the text ended first

  // "I64", "ll" and "I" (a pointer's size, 64 bits here).
  bool is_64_bit() const { return size.rfind("I64", 0) == 0 || size == "I" || size.find("ll") != std::string::npos; }
};

// Reads a conversion from text[at] (just after the '%') and moves `at` to
// its type letter. Widths and precisions beyond `limit` are cut to it: the
// output cannot hold more, and a width of millions must not cost the time
// of padding that far. `stars` accepts '*' for a width or precision.
Conversion read_conversion(std::string_view text, size_t& at, size_t limit, bool stars);

// What printf writes for the conversion with an integer (d i u o x X; the
// value taken as 32 bits unless the conversion says 64), a character (c)
// or a text (s). A width or precision given by an argument is set in `c`
// before the call.
std::string print_integer(const Conversion& c, uint64_t value);
std::string print_character(const Conversion& c, char value);
std::string print_text(const Conversion& c, std::string_view text);
// What %p writes for an address: 16 capital hex digits.
std::string print_pointer(uint64_t address);

enum class ArgumentKind { int32, int64, text };

// The next argument of a kind (a text is its address); nullopt when there
// is no such argument to be had, which ends the formatting.
using NextArgument = std::function<std::optional<uint64_t>(ArgumentKind)>;
// The text at an address (at most `limit` bytes); nullopt when unreadable.
using ReadText = std::function<std::optional<std::string>(uint64_t address, size_t limit)>;

// The formatted text, cut to the 1,023 bytes Windows writes at most;
// nullopt when an argument was missing.
std::optional<std::string> wsprintf_format(std::string_view format, const NextArgument& next, const ReadText& read);

}  // namespace vx::compat::win32
