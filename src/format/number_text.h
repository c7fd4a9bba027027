// Numbers as the containers write and read them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::format {

// Full-width forms of GBK (the A3 row and the ideographic space) mapped to
// their ASCII twins; every other character is kept.
std::string to_half_width(std::string_view gbk);

// The leading decimal integer (blanks, optional sign, digits) after the
// full-width mapping; 0 when there is none.
int64_t leading_integer(std::string_view gbk);

// The leading number in decimal or exponent notation after the full-width
// mapping; 0 when there is none.
double leading_number(std::string_view gbk);

// Six decimal places with trailing zeros, then a trailing point, removed:
// "3.5", "10", "0.25".
std::string number_to_text(double value);

// A boolean as the containers store it: "true" or "false".
const char* boolean_text(bool value);

}  // namespace vx::format
