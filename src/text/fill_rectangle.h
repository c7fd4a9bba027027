// A filled rectangle in an engine colour value (0 means opaque white), as
// the error screen and the input box draw their backgrounds and highlights.
// It leaves the colour set.
#pragma once
#include <cstdint>

namespace vx::text {

void fill_rectangle(float x, float y, float width, float height, uint32_t colour);

}  // namespace vx::text
