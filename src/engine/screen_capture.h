// Screen captures: the last presented frame as a 24-bit bottom-up BMP file.
#pragma once
#include <string>

namespace vx::engine {

// The rectangle whose lower-left corner is (x, y) in OpenGL window
// coordinates (origin at the bottom-left of the client area); a width or
// height of 0 means the view's. The result is the 54-byte BMP header and
// rows of B, G, R pixels padded to 4 bytes, bottom row first; parts outside
// the frame, and every pixel without a window, read black. For sizes below
// 0 or out of limits the pixel data is left out (the header still says the
// size).
std::string capture_screen(int x, int y, int width, int height);

}  // namespace vx::engine
