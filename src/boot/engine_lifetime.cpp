#include "boot/engine_lifetime.h"

#include "engine/engine_state.h"
#include "engine/message_pump.h"
#include "image/image_state.h"
#include "pack/pack_state.h"
#include "textbase/fonts.h"
#include "script/debug_output.h"
#include "script/script_host.h"
#include "sound/sound_state.h"
#include "text/text_state.h"
#include "util/util_state.h"

namespace vx::boot {

void create_engine_state() {
  engine::create_state();
  text::create_state();
  util::create_state();
  image::create_state();
  pack::create_state();
  sound::create_state();
  script::create_host();
  script::set_message_pump(engine::pump_window_messages);
}

void destroy_engine_state() {
  script::destroy_host();
  sound::destroy_state();
  pack::destroy_state();
  image::destroy_state();
  util::destroy_state();
  text::destroy_state();
  engine::destroy_state();
  textbase::release_font_cache();
}

void destroy_engine_state_at_exit() {
  // A game that ends with os.exit leaves its window open: close it before
  // the objects and libraries under it.
  engine::EngineState& core = engine::state();
  if (core.window_created) core.window.destroy();
  script::host().L = nullptr;
  destroy_engine_state();
}

}  // namespace vx::boot
