/*
 * Keeps the engine core's single EngineState in a module instance that create_state makes and
 * destroy_state ends. state() returns it, and each core.h function here reads or sets one or two
 * of its fields, so callers outside engine/ never see the struct itself.
 */
#include "engine/engine_state.h"

#include "engine/core.h"
#include "platform/module_instance.h"

namespace vx::engine {
namespace {

platform::ModuleInstance<EngineState> g_state;

}  // namespace

EngineState& state() { return g_state.get(); }

void create_state() { g_state.create(); }

void destroy_state() { g_state.destroy(); }

platform::GameWindow& window() { return state().window; }

bool window_created() { return state().window_created; }

bool window_has_focus() { return state().has_focus; }

void request_close() { state().close_requested = true; }

// The code is stored along with the close flag, so the frame loop stops at its next check and
// quit_code() then returns this code.
void request_quit(int code) {
  state().quit_code = code;
  state().close_requested = true;
}

int quit_code() { return state().quit_code; }

int view_width() { return state().view_width; }

int view_height() { return state().view_height; }

uint32_t frame_tick() { return state().timing.frame_tick; }

ClientPoint frame_cursor() { return {state().input.cursor_x, state().input.cursor_y}; }

// Clearing hide_cursor makes engine_window_procedure pass the set-cursor message on instead of
// hiding the cursor.
void show_cursor_over_window() { state().hide_cursor = false; }

}  // namespace vx::engine
