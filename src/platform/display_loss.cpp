/*
 * Where Xlib is in use, installs an I/O error handler that reports the lost display and ends the
 * process without touching X again.
 */
#include "platform/display_loss.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>

#include "platform/close_signals.h"
#include "platform/x11_library.h"

namespace vx::platform {
namespace {

int on_display_lost(Display*) {
  std::fprintf(stderr, "与显示服务器的连接断开了，游戏结束。\n");
  if (close_signal_pending()) end_process_by_signal(last_close_signal());
  // _exit does not flush C streams, so they are flushed here first.
  std::fflush(nullptr);
  _exit(1);
}

}  // namespace

void end_process_when_display_lost() {
  if (use_xlib()) XSetIOErrorHandler(on_display_lost);
}

}  // namespace vx::platform
