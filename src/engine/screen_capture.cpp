#include "engine/screen_capture.h"

#include "engine/engine_state.h"
#include "engine/presented_frame.h"
#include "engine/texture_image.h"
#include "gl/state.h"
#include "codec/image_codec.h"

namespace vx::engine {

std::string capture_screen(int x, int y, int width, int height) {
  engine::EngineState& state = engine::state();
  if (width == 0) width = state.view_width;
  if (height == 0) height = state.view_height;
  std::string file = codec::bmp_header(width, height, 24);
  if (!codec::image_size_allowed(width, height)) return file;
  const std::vector<uint8_t> rows = capture_presented_frame(x, y, width, height, kGlBgr);
  file.append(rows.begin(), rows.end());
  // A capture leaves the unpack alignment at 1; scripts that upload their
  // own pixels after one may rely on it.
  if (state.window.exists()) gl::set_unpack_alignment(1);
  return file;
}

}  // namespace vx::engine
