#include "image/image_state.h"

#include <memory>

namespace vx::image {
namespace {

std::unique_ptr<ImageState> g_state;

}  // namespace

ImageState& state() {
  if (!g_state) g_state = std::make_unique<ImageState>();
  return *g_state;
}

void create_state() { g_state = std::make_unique<ImageState>(); }

void destroy_state() { g_state.reset(); }

}  // namespace vx::image
