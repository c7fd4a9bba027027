// The GL state all drawing relies on, the projection, and the queries and
// settings scripts reach through pass-through functions.
#pragma once
#include <cstdint>

namespace vx::gl {

// Texturing, colour sum, alpha test and alpha blending on, unpack
// alignment 1. The matrix mode is never changed, so the projection lives in
// the model-view matrix.
void set_fixed_state();

// The viewport and an orthographic projection of width x height with the
// origin at the top-left.
void set_projection(int width, int height);

void set_unpack_alignment(int alignment);

// glGetString; null when the driver has no answer.
const char* gl_string(uint32_t name);

}  // namespace vx::gl
