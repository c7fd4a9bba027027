// The game window and its rendering context: creation with the fixed GL
// state and the top-left pixel projection, sizing and centring, the
// full-screen switch and shutdown.
#pragma once
namespace vx::codec {
struct ArgbPixels;  // codec/argb_pixels.h
}  // namespace vx::codec

#include <string>
#include <string_view>

namespace vx::engine {

// Window style flags.
inline constexpr int kNoCaption = 128;
inline constexpr int kResizable = 64;

// What a game asks for when it opens the window.
struct WindowRequest {
  std::string title;      // GBK
  int frame_rate = 0;
  int width = 0;          // client area
  int height = 0;
  bool show_cursor = false;
  bool windowed = false;
  bool caption = false;
  std::string icon_path;  // GBK; an .ico file
  bool resizable = false;
};

// Opens the window (once per run; a later request only updates the frame
// rate, the cursor and the display mode), then fills the window-event slots.
void create_engine_window(const WindowRequest& request);

// Creates the window, its context and GL state. False, with no message,
// when it already exists; false after an error box when a step fails.
bool open_window(std::string_view gbk_title, int width, int height, const codec::ArgbPixels* icon, int style_flags);

// Sizes the outer window so that its client area is width x height and
// centres it on the screen. The view size takes the outer size.
void size_and_centre(int width, int height);

// Switches between full screen at the view size and a window; true when in
// the wanted mode afterwards.
bool switch_display_mode(bool full_screen);

// View size = width x height; viewport and a pixel projection with the
// origin at the top-left, y growing downward.
void set_projection(int width, int height);

// Releases the rendering context and the window.
void shut_down_window();

}  // namespace vx::engine
