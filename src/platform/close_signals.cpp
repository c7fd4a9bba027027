/*
 * While routing is on, SIGINT and SIGTERM set flags that the main thread polls. Otherwise they
 * take their default action. The handler only writes sig_atomic_t flags, and the main thread turns
 * routing on, takes pending signals, and can end the process as the signal would.
 */
#include "platform/close_signals.h"

#include <SDL.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>

namespace vx::platform {
namespace {

volatile std::sig_atomic_t g_routed = 0;
volatile std::sig_atomic_t g_pending = 0;
volatile std::sig_atomic_t g_last_signal = 0;
std::atomic<long long> g_last_wait{0};

void on_close_signal(int signal_number) {
  if (g_routed) {
    g_last_signal = signal_number;
    g_pending = 1;
    return;
  }
  // When not routed, the default action is restored and the signal is raised again, so it acts as
  // though no handler were installed.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void install_close_signal_handlers() {
  // This hint has to be set before SDL starts, so that SDL leaves these two signals to the
  // handlers below.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  struct sigaction action {};
  action.sa_handler = on_close_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

void route_close_signals_to_window(bool routed) { g_routed = routed ? 1 : 0; }

bool take_close_signal() {
  // Several signals before one take collapse into a single request, because the flag is only ever
  // set to 1.
  if (!g_pending) return false;
  g_pending = 0;
  return true;
}

bool close_signal_pending() { return g_pending != 0; }

int last_close_signal() { return g_last_signal; }

void note_wait_for_player() {
  using namespace std::chrono;
  g_last_wait = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

long long last_wait_for_player_ms() { return g_last_wait.load(); }

void end_process_by_signal(int signal_number) {
  std::fflush(nullptr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  // The signal may be blocked in this thread; unblocking it lets raise deliver it at once.
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);  // delivered to this thread before raise returns
  // The exit status is 128 plus the signal number, e.g. 143 for SIGTERM (15).
  _exit(128 + signal_number);  // a signal whose default action does not end a process
}

}  // namespace vx::platform
