// Byte-level text helpers of the script library. Texts are GBK; positions
// are 1-based byte positions.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::util {

// Position of the first occurrence of `sought` in `text` at or after `start`,
// trying only character boundaries as seen from `start` (a byte of 0x80 or
// above steps over two bytes); -1 when there is none. A start below 1 counts
// as 1. With `ignore_case`, ASCII letters match either case.
int32_t find_text(std::string_view text, std::string_view sought, int64_t start, bool ignore_case);

// The byte at a 1-based position as a signed 8-bit value; 0 outside the text.
int32_t code_at(std::string_view text, int64_t position);

// The one-byte text of the low 8 bits of `code`; empty when they are 0.
std::string character(int32_t code);

}  // namespace vx::util
