// libFuzzer target: the wsprintf format language. The first bytes are the
// format (up to a zero byte), the rest the arguments, taken 4 or 8 bytes at
// a time; a text argument is a piece of the input.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "compat/win32/wsprintf_format.h"

using namespace vx::compat::win32;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t cut = std::min(input.find('\0'), input.size());
  const std::string format = input.substr(0, cut);
  const std::string arguments = cut < input.size() ? input.substr(cut + 1) : std::string();
  size_t at = 0;
  auto next = [&](ArgumentKind kind) -> std::optional<uint64_t> {
    const size_t width = kind == ArgumentKind::int32 ? 4 : 8;
    if (at + width > arguments.size()) return std::nullopt;
    uint64_t value = 0;
    std::memcpy(&value, arguments.data() + at, width);
    at += width;
    return kind == ArgumentKind::text ? value % (arguments.size() + 1) + 1 : value;  // an offset + 1, never 0
  };
  auto read = [&](uint64_t address, size_t limit) -> std::optional<std::string> {
    const size_t from = static_cast<size_t>(address - 1);
    if (from >= arguments.size()) return std::nullopt;
    std::string text = arguments.substr(from, limit);
    return text.substr(0, text.find('\0'));
  };
  std::optional<std::string> out = wsprintf_format(format, next, read);
  if (out && out->size() > 1023) __builtin_trap();
  return 0;
}
