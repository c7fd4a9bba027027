/*
 * Opens libX11 on demand and forwards the engine's few Xlib calls to it by name through
 * x11_function. use_xlib tells callers whether those calls may be made now, and before SDL's video
 * starts it is also the step that loads the library.
 */
#include "platform/x11_library.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include "libload/lazy_library.h"

namespace vx::platform {
namespace {

// One library object for the whole process, naming the single soname libX11.so.6.
libload::LazyLibrary xlib({"libX11.so.6"}, false);

// The lookup that every forwarded Xlib function below is given.
void* x11_function(const char* name) { return xlib.function(name); }

}  // namespace

bool use_xlib() {
  // DISPLAY is checked first, and the && stops there, so without a named display the library is
  // never loaded.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return std::getenv("DISPLAY") != nullptr && xlib.load();
  const char* driver = SDL_GetCurrentVideoDriver();
  // Once video runs, only SDL's driver name decides: "x11" allows the calls, and any other driver
  // or a null name forbids them.
  return driver != nullptr && std::strcmp(driver, "x11") == 0;
}

}  // namespace vx::platform

// The Xlib functions the engine calls; the compiler checks each against Xlib's headers.
#define VX_X11_FUNCTION(ret, name, params, args) VX_FORWARD(vx::platform::x11_function, ret, name, params, args)
// Each row gives one Xlib function's return type, name, parameter list and the argument list
// passed on. x_errors.cpp calls XGetErrorText and XSetErrorHandler through these rows, and only
// after use_xlib returns true.
VX_X11_FUNCTION(int, XFree, (void* data), (data))
VX_X11_FUNCTION(int, XGetErrorText, (Display* display, int code, char* buffer, int length),
                (display, code, buffer, length))
VX_X11_FUNCTION(Bool, XQueryPointer,
                (Display* display, Window w, Window* root, Window* child, int* root_x, int* root_y, int* win_x,
                 int* win_y, unsigned int* mask),
                (display, w, root, child, root_x, root_y, win_x, win_y, mask))
VX_X11_FUNCTION(XErrorHandler, XSetErrorHandler, (XErrorHandler handler), (handler))
VX_X11_FUNCTION(XIOErrorHandler, XSetIOErrorHandler, (XIOErrorHandler handler), (handler))
VX_X11_FUNCTION(void, XSetWMName, (Display* display, Window w, XTextProperty* name), (display, w, name))
VX_X11_FUNCTION(int, Xutf8TextListToTextProperty,
                (Display* display, char** list, int count, XICCEncodingStyle style, XTextProperty* property),
                (display, list, count, style, property))
