// The words of the MCI command strings games send ("open x.mid alias m",
// "play m from 0 to 5000 repeat"), apart from the devices they drive, so
// that the reading can be tested and fuzzed on its own.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::compat::win32::mci {

// Words of a command string split at white space; a quoted part is one word
// without its quotes (an unclosed quote runs to the end).
std::vector<std::string> split_command(std::string_view command);
// The word after keyword `key` (lower case; matched ignoring ASCII case)
// among the words after the verb and the device, if there is one.
std::optional<std::string> value_after(const std::vector<std::string>& words, std::string_view key);
// Whether keyword `key` is among the words after the verb and the device.
bool has_word(const std::vector<std::string>& words, std::string_view key);
// A decimal count that starts the word (capped at the int64 range); nullopt
// unless the word starts with a digit.
std::optional<int64_t> number(const std::string& word);

}  // namespace vx::compat::win32::mci
