// imm32: the input-method context of the game window. Associating a
// context turns the system's text input on, NULL turns it off, and the
// composition window's position places the input method's candidate area,
// as the engine's own input box does.
#include "compat/win32/imm32.h"

#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

struct CompositionForm {
  DWORD style;
  int32_t x, y;
  int32_t left, top, right, bottom;
};

// The candidate list goes where the composition is, at the form's point.
struct CandidateForm {
  DWORD index, style;
  int32_t x, y;
  int32_t left, top, right, bottom;
};

char g_context;  // the one input context; its address is the HIMC
void* const kContext = &g_context;
void* g_associated = kContext;
bool g_open = true;  // ImmSetOpenStatus's last word

}  // namespace

VXWIN_API void* ImmGetContext(HWND hwnd) {
  return is_game_window(hwnd) ? g_associated : fail(error::kInvalidWindowHandle, nullptr);
}

VXWIN_API BOOL ImmReleaseContext(HWND hwnd, void* context) { return context == kContext ? kTrue : kFalse; }

VXWIN_API void* ImmAssociateContext(HWND hwnd, void* context) {
  if (!is_game_window(hwnd)) return nullptr;
  void* previous = g_associated;
  g_associated = context ? kContext : nullptr;
  windows_host()->set_text_input(g_associated != nullptr);
  return previous;
}

// IACE_DEFAULT (0x10) restores the default context; otherwise as above.
VXWIN_API BOOL ImmAssociateContextEx(HWND hwnd, void* context, DWORD flags) {
  if (!is_game_window(hwnd)) return kFalse;
  ImmAssociateContext(hwnd, (flags & 0x10) ? kContext : context);
  return kTrue;
}

VXWIN_API BOOL ImmSetCompositionWindow(void* context, const CompositionForm* form) {
  if (context != kContext) return kFalse;
  std::optional<CompositionForm> f = read_value(form);
  if (!f) return kFalse;
  windows_host()->set_text_input_caret(f->x, f->y, 1, 16);
  return kTrue;
}


VXWIN_API BOOL ImmSetCandidateWindow(void* context, const CandidateForm* form) {
  if (context != kContext) return kFalse;
  std::optional<CandidateForm> f = read_value(form);
  if (!f || f->index >= 4) return kFalse;
  windows_host()->set_text_input_caret(f->x, f->y, 1, 16);
  return kTrue;
}

// The input method's own window: the game window stands for it, so the
// WM_IME_CONTROL messages scripts send it reach the game window.
VXWIN_API HWND ImmGetDefaultIMEWnd(HWND hwnd) {
  return hwnd == nullptr || is_game_window(hwnd) ? game_window() : nullptr;
}

VXWIN_API BOOL ImmGetOpenStatus(void* context) { return context == kContext && g_associated && g_open ? kTrue : kFalse; }

VXWIN_API BOOL ImmSetOpenStatus(void* context, BOOL open) {
  if (context != kContext) return kFalse;
  g_open = open != 0;
  windows_host()->set_text_input(g_open);
  return kTrue;
}

namespace vx::compat::win32 {

intptr_t ime_control(uintptr_t command, intptr_t lparam) {
  constexpr uintptr_t kGetOpenStatus = 0x5, kSetOpenStatus = 0x6, kSetCandidatePosition = 0x8,
                      kSetCompositionWindow = 0xC;
  switch (command) {
    case kGetOpenStatus: return ImmGetOpenStatus(kContext);
    case kSetOpenStatus: return ImmSetOpenStatus(kContext, lparam != 0) ? 0 : 1;
    case kSetCompositionWindow:
      return ImmSetCompositionWindow(kContext, reinterpret_cast<const CompositionForm*>(lparam)) ? 0 : 1;
    case kSetCandidatePosition:
      return ImmSetCandidateWindow(kContext, reinterpret_cast<const CandidateForm*>(lparam)) ? 0 : 1;
    default: return 0;
  }
}

}  // namespace vx::compat::win32
