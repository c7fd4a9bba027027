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

// The number of the last signal received while routed (0 before any): the
// status a process ended on its account reports.
int last_close_signal();

// The main thread notes each turn of a loop that waits for the player (a
// message box): a script call that shows one is not stuck meanwhile.
// Milliseconds on the steady clock; 0 before any wait.
void note_wait_for_player();
long long last_wait_for_player_ms();

// Writes out every open C stream and ends the process as `signal_number`
// would by default (the exit status tells the signal); for an end that
// cannot wait for the script or the window system.
[[noreturn]] void end_process_by_signal(int signal_number);

}  // namespace vx::platform
