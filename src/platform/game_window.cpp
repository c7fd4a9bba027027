#include "platform/game_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <GL/gl.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <string>

#include "platform/close_signals.h"
#include "platform/video_start.h"
#include "textbase/encoding.h"
#include "codec/icon_file.h"

namespace vx::platform {
namespace {

// The title as WM_NAME in the encoding X tools expect of it (Latin-1
// STRING where it fits, else COMPOUND_TEXT): SDL writes the UTF-8 bytes
// there as STRING unless the process's locale is set for Xlib, which the
// engine leaves alone; _NET_WM_NAME (UTF-8) is SDL's and right already.
void set_x11_window_name(SDL_Window* window, const std::string& utf8_title) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  char* list[] = {const_cast<char*>(utf8_title.c_str())};
  XTextProperty name{};
  if (Xutf8TextListToTextProperty(info.info.x11.display, list, 1, XStdICCTextStyle, &name) < Success) return;
  XSetWMName(info.info.x11.display, info.info.x11.window, &name);
  XFree(name.value);
}

// Behaviour of an ordinary Windows window rather than SDL's defaults: the
// window-manager close request arrives once (not again as "quit"), a
// full-screen window stays up when it loses the focus, a click that
// activates the window is also a click, and the screen saver is not held off.
void set_window_hints() {
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

// The pixel format the engine asks for: double-buffered RGBA, no depth,
// stencil or accumulation bits of its own, compatibility profile.
void set_context_attributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

// The largest client side a window can be made: SDL refuses to create
// larger ones, and X cannot hold sizes from 65,536 on.
constexpr int kMaxClientSide = 16384;

int client_side(int outer, int border_total) {
  return static_cast<int>(std::clamp<int64_t>(int64_t{outer} - border_total, 1, kMaxClientSide));
}

struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

Borders borders_of(SDL_Window* window) {
  Borders b;
  if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return Borders{};
  return b;
}

void set_icon(SDL_Window* window, const codec::ArgbPixels& icon) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(icon.pixels.data()), icon.width, icon.height, 32, icon.width * 4,
      SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

WindowFailure GameWindow::create(std::string_view gbk_title, int client_width, int client_height,
                                 bool caption, bool resizable, const codec::ArgbPixels* icon) {
  set_window_hints();
  if (!start_video()) return WindowFailure::window;
  if (SDL_GL_LoadLibrary(nullptr) != 0) return WindowFailure::device_context;
  set_context_attributes();

  const int w = std::max(client_width, 1);
  const int h = std::max(client_height, 1);
  int screen_w = 0, screen_h = 0;
  screen_size(screen_w, screen_h);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
  if (!caption) flags |= SDL_WINDOW_BORDERLESS;
  if (resizable) flags |= SDL_WINDOW_RESIZABLE;
  const std::string title = textbase::gbk_to_utf8(gbk_title);
  window_ = SDL_CreateWindow(title.c_str(), (screen_w - w) / 2, (screen_h - h) / 2, w, h, flags);
  if (!window_) return WindowFailure::window;
  set_x11_window_name(window_, title);
  if (icon && !icon->empty()) set_icon(window_, *icon);

  context_ = SDL_GL_CreateContext(window_);
  if (!context_) return WindowFailure::context;
  if (SDL_GL_MakeCurrent(window_, context_) != 0) return WindowFailure::make_current;
  int double_buffered = 0;
  if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &double_buffered) != 0 || !double_buffered)
    return WindowFailure::pixel_format;
  route_close_signals_to_window(true);
  return WindowFailure::none;
}

void GameWindow::show_and_focus() {
  if (!window_) return;
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  SDL_SetWindowInputFocus(window_);
  // Focus arrives from the window system a round trip later; a window
  // manager may also withhold it, so the wait is short.
  for (int i = 0; i < 250 && SDL_GetKeyboardFocus() != window_; ++i) {
    SDL_PumpEvents();
    SDL_Delay(2);
  }
}

void GameWindow::destroy() {
  route_close_signals_to_window(false);
  // The software renderer's threads must be idle before the context and
  // the display go: closing the display while a frame is still being
  // rasterised can leave its threads waiting for each other forever.
  if (context_) {
    glFinish();
    SDL_GL_DeleteContext(context_);
  }
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GameWindow::set_title(std::string_view gbk_title) {
  if (!window_) return;
  const std::string title = textbase::gbk_to_utf8(gbk_title);
  SDL_SetWindowTitle(window_, title.c_str());
  set_x11_window_name(window_, title);
}

ScreenRect GameWindow::client_rect() const {
  ScreenRect r;
  if (!window_) return r;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) w = h = 0;
  return ScreenRect{x, y, x + w, y + h};
}

ScreenRect GameWindow::outer_rect() const {
  ScreenRect r;
  if (!window_) return r;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  const Borders b = borders_of(window_);
  return ScreenRect{x - b.left, y - b.top, x + w + b.right, y + h + b.bottom};
}

void GameWindow::move_outer(int x, int y, int width, int height) {
  if (!window_) return;
  const Borders b = borders_of(window_);
  SDL_SetWindowSize(window_, client_side(width, b.left + b.right), client_side(height, b.top + b.bottom));
  SDL_SetWindowPosition(window_, x + b.left, y + b.top);
}

void GameWindow::set_outer_position(int x, int y) {
  if (!window_) return;
  const Borders b = borders_of(window_);
  SDL_SetWindowPosition(window_, x + b.left, y + b.top);
}

bool GameWindow::enter_fullscreen(int width, int height) {
  if (!window_) return false;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0) return false;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) != 0 || mode.w != width || mode.h != height) continue;
    if (SDL_SetWindowDisplayMode(window_, &mode) != 0) return false;
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) == 0;
  }
  return false;
}

bool GameWindow::leave_fullscreen(bool caption, bool resizable) {
  if (!window_ || SDL_SetWindowFullscreen(window_, 0) != 0) return false;
  SDL_SetWindowBordered(window_, caption ? SDL_TRUE : SDL_FALSE);
  SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
  return true;
}

bool GameWindow::set_swap_interval(int interval) { return window_ && SDL_GL_SetSwapInterval(interval) == 0; }

void GameWindow::swap_buffers() {
  if (window_) SDL_GL_SwapWindow(window_);
}

void GameWindow::drawable_size(int& width, int& height) const {
  width = height = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &width, &height);
}

uint64_t GameWindow::native_handle() const {
  if (!window_) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
    return static_cast<uint64_t>(info.info.x11.window);
  return SDL_GetWindowID(window_);
}

bool GameWindow::has_keyboard_focus() const { return window_ && SDL_GetKeyboardFocus() == window_; }

void* GameWindow::gl_function(const char* name) const { return window_ ? SDL_GL_GetProcAddress(name) : nullptr; }

void screen_size(int& width, int& height) {
  width = height = 0;
  SDL_DisplayMode mode{};
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) width = mode.w, height = mode.h;
}

bool GameWindow::cursor_screen_position(int& x, int& y) const {
  x = y = 0;
  if (!window_) return false;
  if (SDL_GetMouseFocus() == window_) {
    // Over the window SDL follows the pointer from its motion events; until
    // it has taken the one of a warp, the warp's target is where it is.
    int window_x = 0, window_y = 0;
    SDL_GetWindowPosition(window_, &window_x, &window_y);
    SDL_GetMouseState(&x, &y);
    if (warp_.pending && x == warp_.seen_x && y == warp_.seen_y) {
      x = warp_.x, y = warp_.y;
      return true;
    }
    warp_.pending = false;
    x += window_x, y += window_y;
    return true;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11) {
    // Elsewhere SDL's global state is cached between raw input events and
    // misses pointer warps; the server knows where the pointer is.
    Display* display = info.info.x11.display;
    Window root = 0, child = 0;
    int window_x = 0, window_y = 0;
    unsigned int buttons = 0;
    return XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &window_x, &window_y,
                         &buttons) != 0;
  }
  SDL_GetGlobalMouseState(&x, &y);
  return true;
}

void GameWindow::warp_pointer(int x, int y) {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
  SDL_WarpMouseGlobal(x, y);
  if (!window_) return;
  warp_ = {true, x, y, 0, 0};
  SDL_GetMouseState(&warp_.seen_x, &warp_.seen_y);
}

void set_cursor_visible(bool visible) {
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace vx::platform
