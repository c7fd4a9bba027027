/*
 * Splits an MCI command string into words and finds keywords and numbers among them. split_command
 * makes the word list. value_after and has_word then search that list from the third word on,
 * passing over the verb and the device, and is_keyword compares each word to the key. number reads
 * a leading decimal count from a single word.
 */
#include "compat/win32/mci_command.h"

#include <cctype>
#include <cstdlib>

namespace vx::compat::win32::mci {
namespace {

// The words a keyword can be among: the verb and the device come first.
constexpr size_t kFirstKeyword = 2;

bool is_keyword(std::string_view word, std::string_view key) {
  if (word.size() != key.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    // Only the word is lowered, so the key must already be lower case: "Repeat" matches key
    // "repeat", but key "Repeat" never matches anything.
    const char c = word[i] >= 'A' && word[i] <= 'Z' ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
    if (c != key[i]) return false;
  }
  return true;
}

bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::vector<std::string> split_command(std::string_view command) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < command.size()) {
    while (i < command.size() && is_space(command[i])) ++i;
    if (i >= command.size()) break;
    if (command[i] == '"') {
      size_t end = command.find('"', i + 1);
      if (end == std::string_view::npos) end = command.size();
      words.emplace_back(command.substr(i + 1, end - i - 1));
      // For an unclosed quote, end is the size, so i becomes size + 1 and the loop ends; `play "a
      // b` gives the words play and "a b".
      i = end + 1;
    } else {
      size_t end = i;
      while (end < command.size() && !is_space(command[end])) ++end;
      words.emplace_back(command.substr(i, end - i));
      i = end;
    }
  }
  return words;
}

std::optional<std::string> value_after(const std::vector<std::string>& words, std::string_view key) {
  // The bound i + 1 < size passes over a keyword that is the last word, since it has no value:
  // ["play","m","from"] with "from" gives nullopt.
  for (size_t i = kFirstKeyword; i + 1 < words.size(); ++i) {
    if (is_keyword(words[i], key)) return words[i + 1];
  }
  return std::nullopt;
}

bool has_word(const std::vector<std::string>& words, std::string_view key) {
  for (size_t i = kFirstKeyword; i < words.size(); ++i) {
    if (is_keyword(words[i], key)) return true;
  }
  return false;
}

std::optional<int64_t> number(const std::string& word) {
  if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return std::nullopt;
  // strtoll stops at the first non-digit, so "5000ms" gives 5000; a count beyond int64 saturates
  // at its maximum.
  return std::strtoll(word.c_str(), nullptr, 10);
}

}  // namespace vx::compat::win32::mci
