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

void info_box(std::string_view gbk_text, std::string_view gbk_title) {
  std::string text = gbk_to_utf8(gbk_text);
  std::string title = gbk_to_utf8(gbk_title);
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  if (message_boxes_are_silent()) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr);
}

bool question_box(std::string_view gbk_text, std::string_view gbk_title, bool yes_no) {
  std::string text = gbk_to_utf8(gbk_text);
  std::string title = gbk_to_utf8(gbk_title);
  std::fprintf(stderr, "[%s] %s\n", title.c_str(), text.c_str());
  std::fflush(stderr);
  if (message_boxes_are_silent()) return true;
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, yes_no ? "No" : "Cancel"},
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes_no ? "Yes" : "OK"},
  };
  SDL_MessageBoxData box{SDL_MESSAGEBOX_INFORMATION, nullptr, title.c_str(), text.c_str(), 2, buttons, nullptr};
  int chosen = 1;
  if (SDL_ShowMessageBox(&box, &chosen) != 0) return true;
  return chosen == 1;
}

}  // namespace vx
