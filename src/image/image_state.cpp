/*
 * Keeps the image module's one state in a module instance that create_state and destroy_state
 * bracket.
 */
#include "image/image_state.h"

#include "platform/module_instance.h"

namespace vx::image {
namespace {

platform::ModuleInstance<ImageState> g_state;

}  // namespace

ImageState& state() { return g_state.get(); }

void create_state() { g_state.create(); }

void destroy_state() { g_state.destroy(); }

}  // namespace vx::image
