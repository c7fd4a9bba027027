// opengl32's WGL functions on the engine's GL context; the GL functions
// themselves come from the system's libGL. The context handle is the game
// window's handle, as is its DC.
#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {
int32_t g_swap_interval = 1;
}

VXWIN_API void* wglGetProcAddress(const char* name) {
  std::optional<std::string> text = read_text(name);
  if (!text) return fail(error::kInvalidParameter, nullptr);
  if (*text == "wglSwapIntervalEXT" || *text == "wglGetSwapIntervalEXT" || *text == "wglGetExtensionsStringEXT") {
    return windows_host()->library_symbol(nullptr, text->c_str());
  }
  void* function = windows_host()->gl_function(text->c_str());
  return function ? function : fail(error::kProcNotFound, nullptr);
}

VXWIN_API void* wglGetCurrentContext() { return game_window(); }
VXWIN_API void* wglGetCurrentDC() { return game_window(); }
VXWIN_API void* wglCreateContext(void* dc) { return dc && dc == game_window() ? dc : fail(error::kInvalidHandle, nullptr); }
VXWIN_API BOOL wglDeleteContext(void* context) { return context && context == game_window() ? kTrue : kFalse; }

// The engine's context stays current on its window; making it current again
// succeeds, releasing it (NULL) is accepted and changes nothing.
VXWIN_API BOOL wglMakeCurrent(void* dc, void* context) {
  if (!context) return kTrue;
  return context == game_window() ? kTrue : fail(error::kInvalidHandle, kFalse);
}

VXWIN_API BOOL wglSwapIntervalEXT(int32_t interval) {
  if (!windows_host()->set_swap_interval(interval)) return fail(error::kInvalidParameter, kFalse);
  g_swap_interval = interval;
  return kTrue;
}

VXWIN_API int32_t wglGetSwapIntervalEXT() { return g_swap_interval; }

VXWIN_API const char* wglGetExtensionsStringEXT() { return "WGL_EXT_swap_control"; }
