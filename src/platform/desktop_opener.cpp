#include "platform/desktop_opener.h"

#include <SDL.h>

#include <filesystem>

namespace vx::platform {

bool open_with_desktop(const std::string& target) {
  // Text containing "://" or starting "mailto:" goes to SDL unchanged; SDL_OpenURL returns 0 on
  // success.
  if (target.find("://") != std::string::npos || target.starts_with("mailto:")) return SDL_OpenURL(target.c_str()) == 0;
  std::error_code ec;
  std::filesystem::path path = std::filesystem::absolute(target, ec);
  if (ec || !std::filesystem::exists(path, ec)) return false;  // never throws: a bad name is a failure
  return SDL_OpenURL(("file://" + path.string()).c_str()) == 0;
}

}  // namespace vx::platform
