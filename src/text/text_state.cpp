/*
 * Holds the one text-module state in a module instance that create_state builds, destroy_state
 * tears down and state() returns.
 */
#include "text/text_state.h"

#include "platform/module_instance.h"

namespace vx::text {
namespace {

platform::ModuleInstance<TextState> g_state;

}  // namespace

TextState& state() { return g_state.get(); }

void create_state() { g_state.create(); }

void destroy_state() { g_state.destroy(); }

}  // namespace vx::text
