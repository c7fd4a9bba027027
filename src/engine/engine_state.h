// The engine state of the process: what the subsystems keep for the whole
// run (the script host keeps its own, script/script_host.h). Script
// functions are closures without upvalues, so they reach it through
// engine(). It is created at start-up and destroyed at exit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/event_table.h"
#include "engine/frame_timing.h"
#include "engine/input_state.h"
#include "engine/window_procedure.h"
#include "gl/presented_frame.h"
#include "image/bitmap.h"
#include "pack/byte_store.h"
#include "pack/map_data.h"
#include "pack/pack_file.h"
#include "platform/game_window.h"
#include "platform/message_queue.h"
#include "script/handle_table.h"
#include "text/bitmap_font.h"
#include "text/input_boxes.h"
#include "text/texture_text.h"
#include "util/address_pool.h"

namespace vx {
namespace sound {
class SoundSystem;
}

struct EngineState {
  EngineState() = default;
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  // Text: bitmap-font text objects and texture-text objects of the scripts.
  script::HandleTable<text::BitmapFont> bitmap_fonts;
  script::HandleTable<text::TextureText> texture_texts;

  // Text input boxes: their table, focus, drag flag and window-procedure hook.
  InputBoxes input_boxes;

  // Engine core: window and rendering context, frame loop and timing, input.
  bool window_created = false;      // set once by a successful creation
  bool close_requested = false;     // ends the frame loop
  platform::GameWindow window;
  gl::PresentedFrame presented_frame;  // what captures read; released before the window
  platform::MessageQueue messages;            // of the window
  platform::ScreenRect client_rect;           // screen coordinates
  int view_width = 0;               // size given to the projection
  int view_height = 0;
  int window_style_flags = 0;       // kNoCaption | kResizable
  bool fullscreen = false;
  int requested_rate = 0;           // frame rate given at creation
  bool hide_cursor = false;         // over the client area
  bool has_focus = false;
  bool rect_stale = false;          // client_rect is re-read before the next frame
  unsigned texture_filter = 0;      // GL filter of new textures
  uint32_t creation_tick = 0;
  void (*secondary_color3fv)(const float*) = nullptr;  // null without the extension
  WindowProcedure window_procedure = nullptr;  // front of the chain; null: the default
  EventTable events;
  FrameTiming timing;
  InputState input;

  // Utility functions: the memory behind the raw addresses given to scripts.
  util::AddressPool address_pool;

  // Images: the image table of the image script functions.
  script::HandleTable<Bitmap> images;

  // Packs and maps: files of open animation packs, the pack-file objects of
  // the scripts, and the one map (with its own pack-file object).
  script::HandleTable<std::unique_ptr<ByteStore>> animation_packs;
  script::HandleTable<PackFile> pack_files;
  MapData map;

  // Sound (created by BASS_Init; closing it stops the output).
  std::unique_ptr<sound::SoundSystem> sound;
};

EngineState& engine();

// Creates the engine state and then the script host (fresh, zeroed), and
// destroys them in reverse order (the Lua state closes first), then lets the
// font cache go. Tests create one per case.
void create_engine_state();
void destroy_engine_state();

// The tear-down at process exit: as destroy_engine_state, but the Lua state
// is left to the end of the process. A script may end the process from
// inside a call (os.exit), and a state cannot be closed while it runs.
void destroy_engine_state_at_exit();

}  // namespace vx
