/*
 * Passes text between SDL's UTF-8 clipboard and the engine's GBK text; neither call touches the
 * clipboard unless SDL's video subsystem is initialised.
 */
#include "platform/clipboard.h"

#include <SDL.h>

#include "textbase/encoding.h"

namespace vx::platform {

std::optional<std::string> clipboard_text() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return std::nullopt;
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return std::nullopt;
  std::string gbk_text = textbase::utf8_to_gbk(utf8);
  // SDL allocated this string, so it is released with SDL_free after conversion.
  SDL_free(utf8);
  return gbk_text;
}

bool set_clipboard_text(std::string_view gbk_text) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(textbase::gbk_to_utf8(gbk_text).c_str()) == 0;
}

}  // namespace vx::platform
