// A game that uses the standard support library's names (键, 画图, 帧计时器,
// ...) runs only with the library loaded; `vxtool run` and `bundle` say so
// before a game without it starts or ships and then fails on its first use.
#pragma once
#include <vector>

#include "cli.h"

namespace vxtool {

// Writes a warning to standard error when the game's scripts use vxlib's
// globals that neither the game nor one of `libraries` defines; `engine`
// tells where the built vxlib lies (beside it).
void warn_if_vxlib_missing(const fs::path& game, const std::vector<fs::path>& libraries, const fs::path& engine);

}  // namespace vxtool
