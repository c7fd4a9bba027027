/*
 * Keeps the last presented frame readable for captures. probe runs once on a new context and picks
 * a mode. keep is called before every swap and, in texture mode, copies the back buffer into an
 * owned texture. capture reads either the back buffer or that texture, cropped to the requested
 * rectangle. width_ and height_ hold the texture's current size and are shared by keep and
 * capture.
 */
#include "gl/presented_frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstring>

namespace vx::gl {
namespace {

size_t padded_row(int width, int bytes_per_pixel) {
  // Rounds a row up to a multiple of 4 bytes, the layout pack alignment 4 gives: width 5 at 3
  // bytes is 15, padded to 16.
  return (static_cast<size_t>(width) * bytes_per_pixel + 3) & ~size_t{3};
}

// GL_BGRA, GL_RGBA and any other value count as 4 bytes.
int bytes_per_pixel(unsigned format) { return (format == GL_BGR || format == GL_RGB) ? 3 : 4; }

// Pixels of the rectangle from the current read source: `read` fills a
// buffer for the part (x, y, w, h) that lies inside the frame, with rows
// padded to 4 bytes; the rest of the result stays 0.
template <typename Read>
std::vector<uint8_t> crop(int x, int y, int width, int height, int frame_width, int frame_height, int bpp,
                          Read read) {
  const size_t stride = padded_row(width, bpp);
  std::vector<uint8_t> out(stride * static_cast<size_t>(height), 0);
  // The 64-bit sums keep x + width from overflowing. With x = -2, width 10 and a frame 6 wide,
  // left is 0 and right is 6: six pixels are read and land from column 2 of each output row.
  const int64_t left = std::max<int64_t>(x, 0), right = std::min<int64_t>(int64_t{x} + width, frame_width);
  const int64_t bottom = std::max<int64_t>(y, 0), top = std::min<int64_t>(int64_t{y} + height, frame_height);
  // With no overlap the result stays all zero and read is never called; a kept texture of 0 x 0
  // always takes this path.
  if (left >= right || bottom >= top) return out;
  const int part_width = static_cast<int>(right - left), part_height = static_cast<int>(top - bottom);
  const size_t part_stride = padded_row(part_width, bpp);
  std::vector<uint8_t> part(part_stride * static_cast<size_t>(part_height));
  read(static_cast<int>(left), static_cast<int>(bottom), part_width, part_height, part.data());
  for (int row = 0; row < part_height; ++row) {
    std::memcpy(out.data() + static_cast<size_t>(bottom - y + row) * stride + static_cast<size_t>(left - x) * bpp,
                part.data() + static_cast<size_t>(row) * part_stride, static_cast<size_t>(part_width) * bpp);
  }
  return out;
}

// Runs `read` with the default pack alignment, restoring the script's.
template <typename Read>
void with_pack_alignment_4(Read read) {
  GLint alignment = 4;
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  read();
  glPixelStorei(GL_PACK_ALIGNMENT, alignment);
}

// Runs `use` with `texture` bound, restoring the script's binding.
template <typename Use>
void with_texture_bound(GLuint texture, Use use) {
  GLint bound = 0;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  glBindTexture(GL_TEXTURE_2D, texture);
  use();
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

}  // namespace

void PresentedFrame::probe(const std::function<void()>& swap) {
  static constexpr uint8_t kProbe[3] = {1, 2, 3};
  glClearColor(kProbe[0] / 255.0f, kProbe[1] / 255.0f, kProbe[2] / 255.0f, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  swap();
  uint8_t pixel[4] = {};
  glReadBuffer(GL_BACK);
  with_pack_alignment_4([&] { glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel); });
  // Only the first three bytes are compared; alpha is ignored.
  keeping_ = std::memcmp(pixel, kProbe, 3) == 0 ? Keeping::back_buffer : Keeping::texture;
  glClearColor(0, 0, 0, 0);
}

void PresentedFrame::keep(int width, int height) {
  // Nothing is kept in back-buffer mode or for an empty frame; the texture name is generated on
  // the first call that keeps a frame.
  if (keeping_ != Keeping::texture || width <= 0 || height <= 0) return;
  if (!texture_) {
    GLuint name = 0;
    glGenTextures(1, &name);
    texture_ = Texture(name);
  }
  with_texture_bound(texture_.get(), [&] {
    // A new size reallocates the texture with glCopyTexImage2D and sets nearest filtering; at the
    // same size glCopyTexSubImage2D overwrites the existing storage.
    if (width != width_ || height != height_) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 0, 0, width, height, 0);
      width_ = width;
      height_ = height;
    } else {
      glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, width, height);
    }
  });
}

std::vector<uint8_t> PresentedFrame::blank_capture(int width, int height, unsigned format) {
  if (width <= 0 || height <= 0) return {};
  return std::vector<uint8_t>(padded_row(width, bytes_per_pixel(format)) * static_cast<size_t>(height), 0);
}

std::vector<uint8_t> PresentedFrame::capture(int x, int y, int width, int height, unsigned format,
                                             int drawable_width, int drawable_height) const {
  if (width <= 0 || height <= 0) return {};
  const int bpp = bytes_per_pixel(format);
  if (keeping_ == Keeping::back_buffer) {
    return crop(x, y, width, height, drawable_width, drawable_height, bpp,
                [&](int px, int py, int pw, int ph, uint8_t* to) {
                  GLint read_buffer = GL_BACK;
                  glGetIntegerv(GL_READ_BUFFER, &read_buffer);
                  glReadBuffer(GL_BACK);
                  with_pack_alignment_4([&] { glReadPixels(px, py, pw, ph, format, GL_UNSIGNED_BYTE, to); });
                  glReadBuffer(static_cast<GLenum>(read_buffer));
                });
  }
  // The whole kept texture is read, then cut to the rectangle.
  return crop(x, y, width, height, width_, height_, bpp, [&](int px, int py, int pw, int ph, uint8_t* to) {
    // glGetTexImage writes the whole level with rows padded to 4 bytes, so the buffer uses the
    // frame's padded stride, and the part's rows are copied out from column px of row py onward.
    const size_t frame_stride = padded_row(width_, bpp);
    std::vector<uint8_t> all(frame_stride * static_cast<size_t>(height_));
    with_texture_bound(texture_.get(), [&] {
      with_pack_alignment_4([&] { glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, all.data()); });
    });
    const size_t part_stride = padded_row(pw, bpp);
    for (int row = 0; row < ph; ++row)
      std::memcpy(to + static_cast<size_t>(row) * part_stride,
                  all.data() + static_cast<size_t>(py + row) * frame_stride + static_cast<size_t>(px) * bpp,
                  static_cast<size_t>(pw) * bpp);
  });
}

}  // namespace vx::gl
