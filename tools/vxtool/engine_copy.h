// The engine that packaged games are made of.
#pragma once
#include <string>

#include "cli.h"

namespace vxtool {

// The plain engine binary (--engine, $VXENGINE, next to vxtool), stripped
// of debug information and symbols: a packaged game needs only its code.
// An engine that already carries a game is refused.
std::string engine_for_packaging(const Args& args);

}  // namespace vxtool
