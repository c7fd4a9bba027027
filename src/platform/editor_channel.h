// The editor output window. In debug mode the editor passes a file
// descriptor it keeps open for reading; appending text is a write of its
// bytes (GBK, unchanged). Descriptor 0 means no editor: appends do nothing.
#pragma once
#include <string_view>

namespace vx::platform {

class EditorChannel {
 public:
  // The first debug-mode command-line item: its leading decimal number, as
  // the system reads a window handle; text without digits gives 0.
  static int parse_handle(std::string_view item);

  void open(int fd) { fd_ = fd; }
  bool is_open() const { return fd_ != 0; }
  void append(std::string_view bytes) const;

 private:
  int fd_ = 0;
};

}  // namespace vx::platform
