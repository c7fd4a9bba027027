// libFuzzer target: MCI command strings split into words and searched for
// the keywords the devices look for. Every word is a piece of the command,
// an unquoted word is never empty and holds no white space, and a keyword
// found with a value is found on its own too.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compat/win32/mci_command.h"

using namespace vx::compat::win32::mci;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view command(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> words = split_command(command);
  size_t total = 0;
  for (const std::string& word : words) {
    total += word.size();
    if (command.find(word) == std::string_view::npos) __builtin_trap();
    const bool spaced = word.find_first_of(" \t\n\v\f\r") != std::string::npos;
    if ((word.empty() || spaced) && command.find('"') == std::string_view::npos) __builtin_trap();
    if (std::optional<int64_t> n = number(word); n && *n < 0) __builtin_trap();
  }
  if (total > size) __builtin_trap();
  for (std::string_view key : {"alias", "from", "to", "repeat", "wait", "volume", "type", "notify"}) {
    if (value_after(words, key) && !has_word(words, key)) __builtin_trap();
  }
  return 0;
}
