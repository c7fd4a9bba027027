// The game window's frame, stacking order, opacity and show state, and the
// pointer confinement and attention requests the window system offers.
#include <SDL.h>

#include <algorithm>

#include "platform/game_window.h"

namespace vx::platform {

// With no window, everything reads false and the opacity 1.
WindowFrame GameWindow::frame() const {
  WindowFrame f;
  if (!window_) return f;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // The window has a caption exactly when it is not borderless.
  f.caption = !(flags & SDL_WINDOW_BORDERLESS);
  f.resizable = (flags & SDL_WINDOW_RESIZABLE) != 0;
  f.topmost = (flags & SDL_WINDOW_ALWAYS_ON_TOP) != 0;
  f.maximized = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  f.minimized = (flags & SDL_WINDOW_MINIMIZED) != 0;
  f.visible = (flags & SDL_WINDOW_SHOWN) != 0;
  // Where the window system cannot report opacity, the window reads as opaque.
  if (SDL_GetWindowOpacity(window_, &f.opacity) != 0) f.opacity = 1.0f;
  return f;
}

void GameWindow::set_frame(bool caption, bool resizable) {
  if (!window_) return;
  SDL_SetWindowBordered(window_, caption ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

void GameWindow::set_topmost(bool topmost) {
  if (window_) SDL_SetWindowAlwaysOnTop(window_, topmost ? SDL_TRUE : SDL_FALSE);
}

// Values outside 0..1 are clamped, so 1.5 sets 1. The result is false without a window or when SDL
// refuses.
bool GameWindow::set_opacity(float opacity) {
  return window_ && SDL_SetWindowOpacity(window_, std::clamp(opacity, 0.0f, 1.0f)) == 0;
}

void GameWindow::show(WindowShow state) {
  if (!window_) return;
  switch (state) {
    case WindowShow::restore: SDL_RestoreWindow(window_); break;
    case WindowShow::maximize: SDL_MaximizeWindow(window_); break;
    case WindowShow::minimize: SDL_MinimizeWindow(window_); break;
  }
}

bool GameWindow::confine_pointer(const ScreenRect* screen) {
  if (!window_) return false;
  if (!screen) return SDL_SetWindowMouseRect(window_, nullptr) == 0;
  // The window system takes the rectangle relative to the client area,
  // cut to it.
  const ScreenRect client = client_rect();
  // Screen {100,100,500,400} inside client {200,150,1000,750} cuts to {200,150,500,400}, which
  // becomes the SDL rect {0,0,300,250}.
  const int left = std::max(screen->left, client.left), top = std::max(screen->top, client.top);
  const int right = std::min(screen->right, client.right), bottom = std::min(screen->bottom, client.bottom);
  // An empty overlap returns false and leaves the current confinement as it was.
  if (right <= left || bottom <= top) return false;
  const SDL_Rect rect{left - client.left, top - client.top, right - left, bottom - top};
  return SDL_SetWindowMouseRect(window_, &rect) == 0;
}

bool GameWindow::flash(bool until_focused, bool stop) {
  if (!window_) return false;
  // `stop` takes precedence over `until_focused`.
  const SDL_FlashOperation op = stop ? SDL_FLASH_CANCEL : until_focused ? SDL_FLASH_UNTIL_FOCUSED : SDL_FLASH_BRIEFLY;
  return SDL_FlashWindow(window_, op) == 0;
}

}  // namespace vx::platform
