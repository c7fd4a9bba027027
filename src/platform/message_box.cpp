/*
 * Shows a message box or answers in its place. Every message is first written to stderr in UTF-8
 * and flushed. When boxes are silent (VX_NONINTERACTIVE set to anything but "0", or no display
 * named), the first answer of the button set comes back and nothing is shown. Otherwise the box
 * window runs, and a box that fails to show gives the cautious answer.
 */
#include "platform/message_box.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "textbase/encoding.h"
#include "platform/message_box_window.h"
#include "platform/video_start.h"

namespace vx::platform {
namespace {

// Cancel is preferred over No, so Yes/No/Cancel gives Cancel; with neither, the first answer.
// `answers` must not be empty.
MessageBoxAnswer cautious_answer(const std::vector<MessageBoxAnswer>& answers) {
  for (MessageBoxAnswer wanted : {MessageBoxAnswer::cancel, MessageBoxAnswer::no}) {
    for (MessageBoxAnswer a : answers)
      if (a == wanted) return a;
  }
  return answers.front();
}

}  // namespace

bool message_boxes_are_silent() {
  const char* setting = std::getenv("VX_NONINTERACTIVE");
  if (setting && *setting && std::string(setting) != "0") return true;
  return !display_named();
}

MessageBoxAnswer message_box(std::string_view gbk_text, std::string_view gbk_title, MessageBoxButtons buttons,
                             MessageBoxIcon icon) {
  std::fprintf(stderr, "[%s] %s\n", textbase::gbk_to_utf8(gbk_title).c_str(), textbase::gbk_to_utf8(gbk_text).c_str());
  std::fflush(stderr);
  const std::vector<MessageBoxAnswer> answers = button_answers(buttons);
  if (message_boxes_are_silent()) return answers.front();
  // A box that could not be shown answers its cautious choice: Cancel or
  // No where it has one, never a Yes nobody gave.
  return run_message_box_window(gbk_text, gbk_title, answers, icon).value_or(cautious_answer(answers));
}

void error_box(std::string_view gbk_text, std::string_view gbk_title) {
  message_box(gbk_text, gbk_title, MessageBoxButtons::ok, MessageBoxIcon::error);
}

}  // namespace vx::platform
