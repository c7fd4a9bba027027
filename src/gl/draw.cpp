/*
 * Issues immediate-mode GL calls for colours, clears, textured quads and rectangles. QuadBatch
 * keeps one glBegin/glEnd run open across quads of the same texture, binding again only when the
 * texture changes.
 */
#include "gl/draw.h"

#include <GL/gl.h>

namespace vx::gl {

void set_colour(uint32_t colour) {
  // Bytes are taken by shifting, so red is the lowest byte whatever the host byte order.
  const GLubyte bytes[4] = {static_cast<GLubyte>(colour), static_cast<GLubyte>(colour >> 8),
                            static_cast<GLubyte>(colour >> 16), static_cast<GLubyte>(colour >> 24)};
  glColor4ubv(bytes);
}

void clear_buffers() { glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT); }

void set_clear_colour(uint32_t colour) {
  glClearColor((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f, ((colour >> 16) & 0xFF) / 255.0f,
               (colour >> 24) / 255.0f);
}

void flipped_quad(int32_t width, int32_t height) {
  glBegin(GL_QUADS);
  glTexCoord2i(0, 0);
  glVertex2i(0, 0);
  glTexCoord2i(1, 0);
  glVertex2i(width, 0);
  // The t coordinate runs from 0 to -1 while y grows downward, which puts texture row 0 at the
  // quad's bottom edge.
  glTexCoord2i(1, -1);
  glVertex2i(width, height);
  glTexCoord2i(0, -1);
  glVertex2i(0, height);
  glEnd();
}

void draw_flipped_texture(uint32_t texture, int32_t width, int32_t height) {
  glPushMatrix();
  glBindTexture(GL_TEXTURE_2D, texture);
  flipped_quad(width, height);
  glPopMatrix();
  glBindTexture(GL_TEXTURE_2D, 0);
}

void quad_with_texture(uint32_t texture, int32_t width, int32_t height, float x, float y) {
  glPushMatrix();
  glTranslatef(x, y, 0.0f);
  glBindTexture(GL_TEXTURE_2D, texture);
  flipped_quad(width, height);
  glBindTexture(GL_TEXTURE_2D, 0);
  glPopMatrix();
}

void fill_rect(float x, float y, float width, float height) {
  glPushMatrix();
  glRectf(x, y, x + width, y + height);
  glPopMatrix();
}

void outline_rect(int32_t x, int32_t y, int32_t width, int32_t height) {
  glPushMatrix();
  glBegin(GL_LINE_LOOP);
  glVertex2i(x, y);
  glVertex2i(x + width, y);
  glVertex2i(x + width, y + height);
  glVertex2i(x, y + height);
  glEnd();
  glPopMatrix();
}

// GL_MODULATE multiplies the texture by the current colour, so glyphs take the colour set before
// they are drawn.
QuadBatch::QuadBatch() { glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE); }

void QuadBatch::quad(uint32_t texture, float x0, float y0, float x1, float y1, float s0, float t0, float s1,
                     float t1) {
  // A texture other than the last bound one closes the open run, binds the new texture and opens a
  // new GL_QUADS run; the four corners then go in the order (x0,y0), (x1,y0), (x1,y1), (x0,y1).
  if (texture != bound_) {
    if (drawing_) glEnd();
    glBindTexture(GL_TEXTURE_2D, texture);
    bound_ = texture;
    glBegin(GL_QUADS);
    drawing_ = true;
  }
  glTexCoord2f(s0, t0);
  glVertex2f(x0, y0);
  glTexCoord2f(s1, t0);
  glVertex2f(x1, y0);
  glTexCoord2f(s1, t1);
  glVertex2f(x1, y1);
  glTexCoord2f(s0, t1);
  glVertex2f(x0, y1);
}

void QuadBatch::finish() {
  if (drawing_) glEnd();
  drawing_ = false;
  glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace vx::gl
