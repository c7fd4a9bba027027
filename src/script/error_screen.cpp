#include "script/error_screen.h"

#include "platform/encoding.h"
#include "platform/message_box.h"

namespace vx::script {

// Until text drawing exists the report is shown in a message box.
void show_error_screen(std::string_view gbk_text) {
  error_box(gbk("发现错误:\r\n") + std::string(gbk_text), gbk("错误"));
}

}  // namespace vx::script
