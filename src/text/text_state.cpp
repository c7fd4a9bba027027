#include "text/text_state.h"

#include <memory>

namespace vx::text {
namespace {

std::unique_ptr<TextState> g_state;

}  // namespace

TextState& state() {
  if (!g_state) g_state = std::make_unique<TextState>();
  return *g_state;
}

void create_state() { g_state = std::make_unique<TextState>(); }

void destroy_state() { g_state.reset(); }

}  // namespace vx::text
