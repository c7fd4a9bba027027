#include "engine/screen_capture.h"

#include <GL/gl.h>

#include "engine/engine_state.h"
#include "engine/presented_frame.h"
#include "platform/image_codec.h"

namespace vx {

std::string capture_screen(int x, int y, int width, int height) {
  EngineState& state = engine();
  if (width == 0) width = state.view_width;
  if (height == 0) height = state.view_height;
  std::string file = bmp_header(width, height, 24);
  if (!image_size_allowed(width, height)) return file;
  const std::vector<uint8_t> rows = capture_presented_frame(x, y, width, height, GL_BGR);
  file.append(rows.begin(), rows.end());
  // A capture leaves the unpack alignment at 1; scripts that upload their
  // own pixels after one may rely on it.
  if (state.window.exists()) glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  return file;
}

}  // namespace vx
