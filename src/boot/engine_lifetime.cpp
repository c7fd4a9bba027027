/*
 * Creates every module state in a fixed order and destroys them in reverse. A separate exit
 * variant closes the window first and keeps the Lua state alive through the tear-down.
 */
#include "boot/engine_lifetime.h"

#include "engine/core.h"
#include "engine/message_pump.h"
#include "engine/window.h"
#include "image/image_state.h"
#include "pack/pack_state.h"
#include "textbase/fonts.h"
#include "script/debug_output.h"
#include "script/script_host.h"
#include "sound/sound_state.h"
#include "text/text_state.h"
#include "util/util_state.h"

namespace vx::boot {

void create_module_states() {
  engine::create_state();
  text::create_state();
  util::create_state();
  image::create_state();
  pack::create_state();
  sound::create_state();
  script::create_host();
  // The pump is handed over after create_host, since the host is what receives it.
  script::set_message_pump(engine::pump_window_messages);
}

void destroy_module_states() {
  // The host goes first, before the modules its finalizers may call into.
  script::destroy_host();
  sound::destroy_state();
  pack::destroy_state();
  image::destroy_state();
  util::destroy_state();
  text::destroy_state();
  engine::destroy_state();
  textbase::release_font_cache();
}

void destroy_module_states_at_exit() {
  // A game that ends with os.exit leaves its window open: close it before
  // the objects and libraries under it.
  if (engine::window_created()) engine::shut_down_window();
  // Clearing the host's state pointer before the common tear-down keeps the running Lua state from
  // being closed under an os.exit call.
  script::host().L = nullptr;
  destroy_module_states();
}

}  // namespace vx::boot
