// Presenting frames, and the last presented frame for screen captures.
// Reading the front buffer is not dependable (Mesa's llvmpipe under Xvfb
// returns black after a swap), so the engine keeps what a capture needs
// itself, in the cheaper of two ways that the driver allows:
// - where a swap leaves the back buffer as it was (software renderers copy
//   it to the window), a capture reads the back buffer: it holds the last
//   presented frame until the next frame draws over it;
// - elsewhere each present first copies the back buffer into a texture of
//   the window's size, and a capture reads that texture.
// Window creation finds out which applies with one probe swap.
#pragma once
#include <cstdint>
#include <vector>

namespace vx {

// The first present of a new window: clears to a near-black probe colour,
// swaps and checks whether the back buffer kept it; leaves the clear colour
// at black.
void start_presenting();

// Keeps what a capture needs, then swaps the buffers.
void present_frame();

// The rectangle (x, y, width, height) of the last presented frame in OpenGL
// window coordinates (origin at the bottom-left), as glReadPixels returns
// it with the default pack alignment: rows bottom-up, `format` GL_BGR,
// GL_RGB, GL_BGRA or GL_RGBA with unsigned bytes, each row padded to a
// multiple of 4 bytes. Pixels outside the frame read as 0. Empty when width
// or height is 0 or less. Where the back buffer is read, what the current
// frame has drawn before the capture is part of it.
std::vector<uint8_t> capture_presented_frame(int x, int y, int width, int height, unsigned format);

}  // namespace vx
