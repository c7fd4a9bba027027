#include "util/util_state.h"

#include <memory>

namespace vx::util {
namespace {

std::unique_ptr<UtilState> g_state;

}  // namespace

UtilState& state() {
  if (!g_state) g_state = std::make_unique<UtilState>();
  return *g_state;
}

void create_state() { g_state = std::make_unique<UtilState>(); }

void destroy_state() { g_state.reset(); }

}  // namespace vx::util
