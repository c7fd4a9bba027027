// Presenting frames, and the last presented frame for screen captures.
// Reading the front buffer is not dependable (Mesa's llvmpipe under Xvfb
// returns black after a swap), so each present first copies the back buffer
// into a texture of the window's size; a capture reads that texture.
#pragma once
#include <cstdint>
#include <vector>

namespace vx {

// Keeps a copy of the back buffer, then swaps the buffers.
void present_frame();

// The rectangle (x, y, width, height) of the last presented frame in OpenGL
// window coordinates (origin at the bottom-left), as glReadPixels returns
// it with the default pack alignment: rows bottom-up, `format` GL_BGR,
// GL_RGB, GL_BGRA or GL_RGBA with unsigned bytes, each row padded to a
// multiple of 4 bytes. Pixels outside the frame, and every pixel before the
// first present, read as 0. Empty when width or height is 0 or less.
std::vector<uint8_t> capture_presented_frame(int x, int y, int width, int height, unsigned format);

}  // namespace vx
