/*
 * Byte-level text search, byte lookup and one-byte texts for scripts, using 1-based positions and
 * GBK character steps.
 */
#include "util/text_helpers.h"

#include "util/gbk_chars.h"

namespace vx::util {

int32_t find_text(std::string_view text, std::string_view sought, int64_t start, bool ignore_case) {
  const int64_t length = static_cast<int64_t>(text.size());
  const int64_t wanted = static_cast<int64_t>(sought.size());
  if (length == 0 || wanted == 0 || wanted > length) return -1;
  if (start < 1) start = 1;
  // Example: a 5-byte text and a 2-byte sought text give a last fitting start of 4, so start 5
  // returns -1.
  if (start > length - wanted + 1) return -1;
  for (size_t pos = static_cast<size_t>(start - 1); pos + sought.size() <= text.size();
       pos += gbk_chars::char_length(text, pos)) {
    std::string_view here = text.substr(pos, sought.size());
    if (ignore_case ? gbk_chars::equal_ignoring_case(here, sought) : here == sought)
      return static_cast<int32_t>(pos + 1);
  }
  return -1;
}

int32_t code_at(std::string_view text, int64_t position) {
  if (position < 1 || position > static_cast<int64_t>(text.size())) return 0;
  // Cast through int8_t: the byte 0xC4 gives -60.
  return static_cast<int8_t>(text[static_cast<size_t>(position - 1)]);
}

std::string character(int32_t code) {
  char byte = static_cast<char>(code & 0xFF);
  return byte == 0 ? std::string() : std::string(1, byte);
}

}  // namespace vx::util
