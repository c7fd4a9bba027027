// Windows' wsprintf format language (%d %i %u %x %X %c %s with flags,
// width, precision, the "l" and "h" sizes and "I64"), on its own so that it
// can be tested and fuzzed apart from where the arguments come from.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx::compat::win32 {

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
