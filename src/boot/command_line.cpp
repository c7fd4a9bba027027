#include "boot/command_line.h"

namespace vx::boot {
namespace {

bool is_separator(unsigned char c) { return c <= ' ' || c == 0x7F; }

// Quotes one argument the way Windows programs build a command line for
// CreateProcess: inside quotes, a quote is escaped with a backslash and the
// backslashes right before a quote (or the closing quote) are doubled.
void append_quoted(std::string& text, std::string_view arg) {
  bool quote = arg.empty();
  for (unsigned char c : arg) quote = quote || is_separator(c) || c == '"';
  if (!quote) {
    text += arg;
    return;
  }
  text += '"';
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    text.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    text += c;
  }
  text.append(backslashes * 2, '\\');
  text += '"';
}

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
    if (i > 1) text += ' ';
    append_quoted(text, argv[i]);
  }
  return text;
}

}  // namespace vx::boot
