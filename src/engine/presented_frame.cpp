#include "engine/presented_frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

#include "engine/engine_state.h"

namespace vx {
namespace {

struct KeptFrame {
  GLuint texture = 0;
  int width = 0;
  int height = 0;
};

KeptFrame& kept() {
  static KeptFrame frame;
  return frame;
}

size_t padded_row(int width, int bytes_per_pixel) {
  return (static_cast<size_t>(width) * bytes_per_pixel + 3) & ~size_t{3};
}

// Copies the back buffer into the kept texture, leaving the script's texture
// binding as it was.
void keep_back_buffer(int width, int height) {
  KeptFrame& frame = kept();
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  if (!frame.texture) glGenTextures(1, &frame.texture);
  glBindTexture(GL_TEXTURE_2D, frame.texture);
  if (width != frame.width || height != frame.height) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
    frame.width = width;
    frame.height = height;
  } else {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
  }
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

}  // namespace

void present_frame() {
  GameWindow& window = engine().window;
  if (!window.exists()) return;
  int width = 0, height = 0;
  window.drawable_size(width, height);
  if (width > 0 && height > 0) keep_back_buffer(width, height);
  window.swap_buffers();
}

std::vector<uint8_t> capture_presented_frame(int x, int y, int width, int height, unsigned format) {
  if (width <= 0 || height <= 0) return {};
  const int bpp = (format == GL_BGR || format == GL_RGB) ? 3 : 4;
  const size_t stride = padded_row(width, bpp);
  std::vector<uint8_t> out(stride * static_cast<size_t>(height), 0);
  const KeptFrame& frame = kept();
  if (!frame.texture || !engine().window.exists()) return out;

  const size_t frame_stride = padded_row(frame.width, bpp);
  std::vector<uint8_t> all(frame_stride * static_cast<size_t>(frame.height));
  GLint bound = 0, pack_alignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glGetIntegerv(GL_PACK_ALIGNMENT, &pack_alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glBindTexture(GL_TEXTURE_2D, frame.texture);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, all.data());
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
  glPixelStorei(GL_PACK_ALIGNMENT, pack_alignment);

  // The part of the rectangle that lies inside the frame.
  const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(int64_t{x} + width, frame.width);
  const int64_t bottom = std::max<int64_t>(y, 0), top = std::min<int64_t>(int64_t{y} + height, frame.height);
  for (int64_t row = bottom; row < top && left < right; ++row) {
    const uint8_t* from = all.data() + static_cast<size_t>(row) * frame_stride + static_cast<size_t>(left) * bpp;
    uint8_t* to = out.data() + static_cast<size_t>(row - y) * stride + static_cast<size_t>(left - x) * bpp;
    std::memcpy(to, from, static_cast<size_t>(right - left) * bpp);
  }
  return out;
}

}  // namespace vx
