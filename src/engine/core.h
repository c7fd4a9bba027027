// The engine core as the other folders see it: the game window and what the
// current frame knows about it. The core's state itself (engine_state.h)
// stays inside engine/; what others need of it is here, one function each.
#pragma once
#include <cstdint>

namespace vx::platform {
class GameWindow;  // platform/game_window.h
}  // namespace vx::platform

namespace vx::engine {

// Creates the core's state (fresh) and destroys it; the engine's lifetime
// code does both.
void create_state();
void destroy_state();

// The game window; exists() says whether it is open now.
platform::GameWindow& window();

// Whether the game opened its window in this run (it may have closed since).
bool window_created();

// Whether the game window has the keyboard focus, as the window system last
// said.
bool window_has_focus();

// Ends the frame loop before its next frame.
void request_close();

// Ends the frame loop as request_close does, and asks for `code` as the
// process's exit status (a Windows program's quit message carries it).
void request_quit(int code);
// The exit status the last quit request asked for; 0 without one.
int quit_code();

// The view size: what the projection maps to the client area.
int view_width();
int view_height();

// The tick count when the current frame began.
uint32_t frame_tick();

// The cursor in client pixels, as taken when the current frame began.
struct ClientPoint {
  int x = 0, y = 0;
};
ClientPoint frame_cursor();

// Keeps the cursor visible over the client area, where a game may have
// hidden it.
void show_cursor_over_window();

}  // namespace vx::engine
