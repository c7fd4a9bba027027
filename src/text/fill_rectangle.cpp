/*
 * Sets the colour, 0 becoming opaque white, then fills the rectangle with it.
 */
#include "text/fill_rectangle.h"

#include "gl/draw.h"

namespace vx::text {

void fill_rectangle(float x, float y, float width, float height, uint32_t colour) {
  gl::set_colour(colour == 0 ? 0xFFFFFFFF : colour);
  gl::fill_rect(x, y, width, height);
}

}  // namespace vx::text
