#include "platform/x_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "platform/x11_library.h"

namespace vx::platform {
namespace {

int on_x_error(Display* display, XErrorEvent* event) {
  static bool told = false;
  if (!told) {  // the first one says why; the rest would only repeat it
    told = true;
    char text[128] = "";
    XGetErrorText(display, event->error_code, text, sizeof text);
    std::fprintf(stderr, "X server refused a request (%s, request %d); the engine goes on\n", text,
                 static_cast<int>(event->request_code));
  }
  return 0;
}

}  // namespace

void keep_running_on_x_errors() {
  if (use_xlib()) XSetErrorHandler(on_x_error);
}

}  // namespace vx::platform
