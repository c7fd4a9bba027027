// The one game window: an SDL window with a double-buffered OpenGL context
// (compatibility profile, fixed-function GL 1.x) that stays current on the
// main thread for the life of the window. Geometry is in screen pixels; the
// "outer" rectangle includes the window manager's frame where there is one.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

struct SDL_Window;

namespace vx::codec {
struct ArgbPixels;
}

namespace vx::platform {


struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
  bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Which step of window creation failed.
enum class WindowFailure {
  none,
  window,          // no video system or no window
  device_context,  // no OpenGL driver for the window
  pixel_format,    // no double-buffered RGBA format
  context,         // the rendering context could not be created
  make_current,    // ... or made current
};

// What the window is: its frame, stacking and show state, as the window
// system last reported them.
struct WindowFrame {
  bool caption = false, resizable = false, topmost = false;
  bool maximized = false, minimized = false, visible = false;
  float opacity = 1.0f;
};

enum class WindowShow { restore, maximize, minimize };

class GameWindow {
 public:
  // Opens the window hidden, with its client area client_width x
  // client_height (at least 1 x 1) centred on the screen, and makes a new
  // rendering context current. Nothing made before a failing step is
  // released; destroy() does that.
  WindowFailure create(std::string_view gbk_title, int client_width, int client_height, bool caption,
                       bool resizable, const codec::ArgbPixels* icon);
  // Shows, raises and focuses the window, then gives the window system a
  // moment to report it mapped and focused, so that the events of opening
  // the window arrive before the caller goes on.
  void show_and_focus();
  // Deletes the context, destroys the window and closes the video system.
  void destroy();
  bool exists() const { return window_ != nullptr; }

  void set_title(std::string_view gbk_title);
  // Client area in screen coordinates; empty (0 x 0) while minimised.
  ScreenRect client_rect() const;
  ScreenRect outer_rect() const;
  // Moves and sizes the outer window.
  void move_outer(int x, int y, int width, int height);
  void set_outer_position(int x, int y);
  // Full screen in the display mode width x height; false, with nothing
  // changed, when the display has no such mode or refuses it.
  bool enter_fullscreen(int width, int height);
  // Back to a window with the given frame; false when refused.
  bool leave_fullscreen(bool caption, bool resizable);

  // Frame, stacking and show state (game_window_frame.cpp).
  WindowFrame frame() const;
  void set_frame(bool caption, bool resizable);
  void set_topmost(bool topmost);
  bool set_opacity(float opacity);  // 0 (clear) .. 1 (opaque)
  void show(WindowShow state);
  // Keeps the pointer inside a screen rectangle while the window has the
  // pointer; null lets it go.
  bool confine_pointer(const ScreenRect* screen);
  // Asks for the user's attention; `stop` ends a request.
  bool flash(bool until_focused, bool stop);

  // Input as if the player gave it, through the window's own event queue
  // (game_window_input.cpp): a key by virtual-key code, a mouse button
  // (1 left, 2 middle, 3 right, 4 and 5 the side buttons) at the pointer,
  // wheel steps of 120, typed text (UTF-8). False without a window or for
  // a code no key gives.
  bool inject_key(int code, bool down);
  bool inject_button(int button, bool down);
  bool inject_wheel(int delta, bool horizontal);
  bool inject_text(const std::string& utf8);

  bool set_swap_interval(int interval);
  void swap_buffers();
  void drawable_size(int& width, int& height) const;
  // The window system's id of the window (the X11 window), else SDL's id.
  uint64_t native_handle() const;
  bool has_keyboard_focus() const;
  // Address of a GL entry point, or null.
  void* gl_function(const char* name) const;
  // The pointer's position on the screen: over the window as of the events
  // taken so far, elsewhere asked of the window system; false (and 0, 0)
  // without a window.
  bool cursor_screen_position(int& x, int& y) const;
  // Moves the pointer to a screen position. The position query gives the
  // new place at once, before the window system's motion event comes in.
  void warp_pointer(int x, int y);

 private:
  // A warp whose motion event SDL has not taken yet: its target, and SDL's
  // pointer state (window coordinates) when it was made.
  struct PendingWarp {
    bool pending = false;
    int x = 0, y = 0, seen_x = 0, seen_y = 0;
  };
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  mutable PendingWarp warp_;
};

// Size of the primary display.
void screen_size(int& width, int& height);

// Shows or hides the mouse cursor over the game window.
void set_cursor_visible(bool visible);

}  // namespace vx::platform
