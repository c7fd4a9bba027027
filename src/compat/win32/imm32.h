// The input-method context's WM_IME_CONTROL commands, which scripts send
// to the input method's window (the game window stands for it).
#pragma once
#include <cstdint>

namespace vx::compat::win32 {

// IMC_GETOPENSTATUS gives whether text input is on; IMC_SETOPENSTATUS,
// IMC_SETCOMPOSITIONWINDOW and IMC_SETCANDIDATEPOS (`lparam` the open flag
// or the form's address) give 0 when done; other commands give 0.
intptr_t ime_control(uintptr_t command, intptr_t lparam);

}  // namespace vx::compat::win32
