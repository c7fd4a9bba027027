// Presenting frames, and the last presented frame for screen captures: the
// engine's window and the frame it keeps (gl/presented_frame.h says how).
#pragma once
#include <cstdint>
#include <vector>

namespace vx::engine {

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

}  // namespace vx::engine
