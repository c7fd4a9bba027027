#include "text/fill_rectangle.h"

#include <GL/gl.h>

namespace vx::text {

void set_colour(uint32_t colour) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(colour), static_cast<uint8_t>(colour >> 8),
                            static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 24)};
  glColor4ubv(bytes);
}

void fill_rectangle(float x, float y, float width, float height, uint32_t colour) {
  glPushMatrix();
  set_colour(colour == 0 ? 0xFFFFFFFF : colour);
  glRectf(x, y, x + width, y + height);
  glPopMatrix();
}

}  // namespace vx::text
