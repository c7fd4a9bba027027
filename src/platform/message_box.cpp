#include "platform/message_box.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/encoding.h"

namespace vx {

bool message_boxes_are_silent() {
  const char* setting = std::getenv("VX_NONINTERACTIVE");
  if (setting && *setting && std::string(setting) != "0") return true;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return !(x11 && *x11) && !(wayland && *wayland);
}

void error_box(std::string_view gbk_text, std::string_view gbk_title) {
  std::string text = gbk_to_utf8(gbk_text);
  std::string title = gbk_to_utf8(gbk_title);
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  if (message_boxes_are_silent()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

}  // namespace vx
