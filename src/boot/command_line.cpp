#include "boot/command_line.h"

namespace vx {
namespace {

bool is_separator(unsigned char c) { return c <= ' ' || c == 0x7F; }

}  // namespace

std::vector<std::string> split_command_line(std::string_view text) {
  std::vector<std::string> items;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (is_separator(c)) {
      ++i;
      continue;
    }
    std::string item;
    if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        unsigned char b = static_cast<unsigned char>(text[i]);
        size_t n = (b >= 0x81 && i + 1 < text.size()) ? 2 : 1;
        item.append(text.substr(i, n));
        i += n;
      }
      if (i < text.size()) ++i;  // closing quote
    } else {
      while (i < text.size() && !is_separator(static_cast<unsigned char>(text[i]))) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        size_t n = (b >= 0x81 && i + 1 < text.size()) ? 2 : 1;
        item.append(text.substr(i, n));
        i += n;
      }
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::string join_arguments(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    bool quote = arg.empty();
    for (unsigned char c : arg) quote = quote || is_separator(c);
    if (i > 1) text += ' ';
    if (quote) text += '"';
    text += arg;
    if (quote) text += '"';
  }
  return text;
}

}  // namespace vx
