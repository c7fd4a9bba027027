/*
 * A single UtilState lives in a ModuleInstance; state(), create_state and destroy_state all go
 * through it.
 */
#include "util/util_state.h"

#include "platform/module_instance.h"

namespace vx::util {
namespace {

platform::ModuleInstance<UtilState> g_state;

}  // namespace

UtilState& state() { return g_state.get(); }

void create_state() { g_state.create(); }

void destroy_state() { g_state.destroy(); }

}  // namespace vx::util
