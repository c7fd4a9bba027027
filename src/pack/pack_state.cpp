#include "pack/pack_state.h"

#include <memory>

namespace vx::pack {
namespace {

std::unique_ptr<PackState> g_state;

}  // namespace

PackState& state() {
  if (!g_state) g_state = std::make_unique<PackState>();
  return *g_state;
}

void create_state() { g_state = std::make_unique<PackState>(); }

void destroy_state() { g_state.reset(); }

}  // namespace vx::pack
