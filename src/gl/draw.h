// Drawing in the engine's fixed-function state: colour, clearing, quads and
// rectangles. Coordinates are in the projection of
// set_projection (origin at the top-left, y down). Calls that change the
// model-view matrix push and pop it; the ones that bind a texture leave
// none bound.
#pragma once
#include <cstdint>

#include "gl/names.h"

namespace vx::gl {

// glColor4ubv on the colour value's four bytes in memory order (red in the
// lowest byte, alpha in the highest).
void set_colour(uint32_t colour);

// Clears the colour and depth buffers.
void clear_buffers();
// The clear colour of the next clear, as a colour value.
void set_clear_colour(uint32_t colour);

// The quad (0, 0)-(width, height) with texture coordinates (0, 0)-(1, -1):
// the texture's row 0 at the bottom, so a bottom-up texture stands upright.
void flipped_quad(int32_t width, int32_t height);

// The flipped quad of `texture` at the origin.
void draw_flipped_texture(uint32_t texture, int32_t width, int32_t height);

// The flipped quad of width x height with `texture` bound and the origin
// moved to (x, y).
void quad_with_texture(uint32_t texture, int32_t width, int32_t height, float x, float y);

// A filled rectangle and a one-pixel outline in the current colour.
void fill_rect(float x, float y, float width, float height);
void outline_rect(int32_t x, int32_t y, int32_t width, int32_t height);

// Textured quads batched per texture, in GL_MODULATE (glyph runs): a change
// of texture ends the batch and starts another. finish() ends the last one
// and unbinds the texture; nothing may be uploaded in between.
class QuadBatch {
 public:
  QuadBatch();
  void quad(uint32_t texture, float x0, float y0, float x1, float y1, float s0, float t0, float s1, float t1);
  void finish();

 private:
  uint32_t bound_ = 0;
  bool drawing_ = false;
};

}  // namespace vx::gl
