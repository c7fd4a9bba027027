#include "platform/close_signals.h"

#include <SDL.h>

#include <csignal>

namespace vx::platform {
namespace {

volatile std::sig_atomic_t g_routed = 0;
volatile std::sig_atomic_t g_pending = 0;

void on_close_signal(int signal_number) {
  if (g_routed) {
    g_pending = 1;
    return;
  }
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void install_close_signal_handlers() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = on_close_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void route_close_signals_to_window(bool routed) { g_routed = routed ? 1 : 0; }

bool take_close_signal() {
  if (!g_pending) return false;
  g_pending = 0;
  return true;
}

bool close_signal_pending() { return g_pending != 0; }

}  // namespace vx::platform
