// SIGINT and SIGTERM. While the game window is open they are a request to
// close it, which the game's close query answers; before the window opens,
// and in games without one, they end the process as usual (SDL's own
// handlers, which would swallow them in a windowless game that plays sound,
// are switched off).
#pragma once

namespace vx::platform {

// Installs the handlers; call once at start, before SDL is initialised.
void install_close_signal_handlers();

// Whether signals are turned into close requests (true while a window exists).
void route_close_signals_to_window(bool routed);

// True once for every signal received while routed.
bool take_close_signal();

// Whether a routed signal waits to be taken (message boxes give way to it).
bool close_signal_pending();

}  // namespace vx::platform
