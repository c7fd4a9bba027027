// The engine's window messages. Every SDL event is translated into the
// message a Windows window would have received (message number, wParam and
// lParam as Windows defines them, from winconst/windows_constants.h), so
// window procedures, input tracking and hooks work on the same numbers the
// games were written against.
#pragma once
#include <cstdint>

#include "winconst/windows_constants.h"

namespace vx::platform {

struct WindowMessage {
  uint32_t message = 0;
  uintptr_t wparam = 0;
  intptr_t lparam = 0;
};

namespace wm = winconst::wm;
namespace vk = winconst::vk;
using winconst::kHitClient;
using winconst::kKeyAltDown;
using winconst::kKeyExtended;
using winconst::kKeyReleasing;
using winconst::kKeyWasDown;
using winconst::kMkControl;
using winconst::kMkLButton;
using winconst::kMkMButton;
using winconst::kMkRButton;
using winconst::kMkShift;
using winconst::kMkXButton1;
using winconst::kMkXButton2;
using winconst::kSizeMaximized;
using winconst::kSizeMinimized;
using winconst::kSizeRestored;
using winconst::make_lparam;

}  // namespace vx::platform
