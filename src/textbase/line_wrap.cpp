/*
 * Splits GBK text into lines no wider than max_width, as measured by a caller-supplied
 * per-character width. Tabs become four spaces, CR, LF and CRLF end lines, and each line is then
 * broken greedily, preferring the point just after the last space. gbk_char_length keeps every
 * step on character boundaries, so a two-byte character is never cut.
 */
#include "textbase/line_wrap.h"

namespace vx::textbase {
namespace {

void wrap_one_line(std::string_view line, int max_width,
                   const std::function<int(std::string_view)>& char_width, std::vector<std::string>& out) {
  while (true) {
    int width = 0;
    size_t at = 0;
    size_t after_space = std::string_view::npos;  // where the line may break
    while (at < line.size()) {
      const size_t length = gbk_char_length(line, at);
      const int w = char_width(line.substr(at, length));
      // The at > 0 test puts at least one character on each line even if it alone exceeds
      // max_width, so the outer loop always advances.
      if (width + w > max_width && at > 0) break;
      width += w;
      at += length;
      if (line[at - 1] == ' ') after_space = at;
    }
    if (at >= line.size()) {
      out.emplace_back(line);
      return;
    }
    // Example, widths 1, max 4: "ab cd" breaks at 4 with after_space 3, giving "ab" then "cd";
    // with no space the word is cut.
    const size_t cut = after_space != std::string_view::npos ? after_space : at;
    std::string_view head = line.substr(0, cut);
    while (!head.empty() && head.back() == ' ') head.remove_suffix(1);
    out.emplace_back(head);
    line.remove_prefix(cut);
    if (cut == after_space)  // the spaces of a break belong to neither line
      while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  }
}

}  // namespace

size_t gbk_char_length(std::string_view gbk_text, size_t at) {
  const auto lead = static_cast<unsigned char>(gbk_text[at]);
  // A lead byte at the very end counts as one byte, so reads stay inside the text.
  return lead >= 0x81 && lead <= 0xFE && at + 1 < gbk_text.size() ? 2 : 1;
}

std::vector<std::string> wrap_gbk_lines(std::string_view gbk_with_tabs, int max_width,
                                        const std::function<int(std::string_view)>& char_width) {
  std::string expanded;
  for (size_t at = 0; at < gbk_with_tabs.size(); at += gbk_char_length(gbk_with_tabs, at)) {
    if (gbk_with_tabs[at] == '\t') expanded += "    ";
    else expanded.append(gbk_with_tabs.substr(at, gbk_char_length(gbk_with_tabs, at)));
  }
  const std::string_view gbk_text = expanded;
  std::vector<std::string> lines;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < gbk_text.size() && gbk_text[end] != '\r' && gbk_text[end] != '\n')
      end += gbk_char_length(gbk_text, end);
    wrap_one_line(gbk_text.substr(start, end - start), max_width, char_width, lines);
    // Text ending in a newline yields a final empty line; empty input yields one empty line.
    if (end >= gbk_text.size()) break;
    // CRLF consumes both bytes, making one break rather than an empty line.
    start = end + (gbk_text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

}  // namespace vx::textbase
