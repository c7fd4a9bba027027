// The last presented frame, kept for screen captures. Reading the front
// buffer is not dependable (Mesa's llvmpipe under Xvfb returns black after a
// swap), so what a capture needs is kept here, in the cheaper of two ways
// that the driver allows:
// - where a swap leaves the back buffer as it was (software renderers copy
//   it to the window), a capture reads the back buffer: it holds the last
//   presented frame until the next frame draws over it;
// - elsewhere each present first copies the back buffer into a texture of
//   the frame's size (owned here), and a capture reads that texture.
// One probe swap on a new context finds out which applies.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "gl/names.h"

namespace vx::gl {

class PresentedFrame {
 public:
  // The first present of a new context: clears to a near-black probe
  // colour, calls `swap` and checks whether the back buffer kept it; leaves
  // the clear colour at black.
  void probe(const std::function<void()>& swap);

  // Whether keep() copies each frame (else the back buffer is read).
  bool copies_frames() const { return keeping_ == Keeping::texture; }

  // Keeps what a capture needs of the back buffer of width x height; call
  // right before each swap. Leaves the texture binding as it was.
  void keep(int width, int height);

  // The rectangle (x, y, width, height) in window coordinates (origin at
  // the bottom-left), as glReadPixels returns it with the default pack
  // alignment: rows bottom-up, `format` GL_BGR, GL_RGB, GL_BGRA or GL_RGBA
  // with unsigned bytes, each row padded to a multiple of 4 bytes. Pixels
  // outside the frame (drawable_width x drawable_height where the back
  // buffer is read) read as 0. Leaves pack alignment, read buffer and
  // texture binding as they were.
  std::vector<uint8_t> capture(int x, int y, int width, int height, unsigned format, int drawable_width,
                               int drawable_height) const;

  // The same rectangle with every pixel 0, for a capture without a context.
  static std::vector<uint8_t> blank_capture(int width, int height, unsigned format);

 private:
  enum class Keeping { back_buffer, texture };
  Keeping keeping_ = Keeping::texture;
  Texture texture_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace vx::gl
