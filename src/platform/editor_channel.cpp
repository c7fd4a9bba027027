/*
 * Parses the editor's handle argument and writes text to the editor's descriptor. Text is dropped
 * when no editor is open or a write fails.
 */
#include "platform/editor_channel.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vx::platform {

int EditorChannel::parse_handle(std::string_view item) {
  size_t i = 0;
  while (i < item.size() && (item[i] == ' ' || item[i] == '\t')) ++i;
  bool negative = false;
  // A leading plus is skipped. A minus, or a value above INT32_MAX (e.g. "2147483648"), yields 0,
  // meaning no editor.
  if (i < item.size() && (item[i] == '-' || item[i] == '+')) negative = item[i++] == '-';
  int64_t value = 0;
  for (; i < item.size() && item[i] >= '0' && item[i] <= '9'; ++i) {
    value = value * 10 + (item[i] - '0');
    if (value > INT32_MAX) return 0;
  }
  return negative ? 0 : static_cast<int>(value);
}

void EditorChannel::append(std::string_view bytes) const {
  // Negative descriptors write nothing, like 0.
  if (fd_ <= 0) return;
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // the editor went away: output is dropped, as with a closed window
    done += static_cast<size_t>(n);
  }
}

}  // namespace vx::platform
