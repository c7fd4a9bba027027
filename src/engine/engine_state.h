// The engine core's state: the window and its rendering context, the frame
// loop and its timing, input, events and window messages. Private to
// engine/: other folders ask engine/core.h for what they need. Script
// functions are closures without upvalues, so they reach it through
// engine::state(); the feature modules keep their own (text/text_state.h,
// ...) and the script host its own (script/script_host.h). Created at
// start-up and destroyed at exit by boot/engine_lifetime.h.
#pragma once
#include <cstdint>

#include "engine/core.h"
#include "engine/event_table.h"
#include "engine/frame_timing.h"
#include "engine/input_state.h"
#include "engine/window_procedure.h"
#include "gl/presented_frame.h"
#include "platform/game_window.h"
#include "platform/message_queue.h"

namespace vx::engine {

struct EngineState {
  EngineState() = default;
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  bool window_created = false;      // set once by a successful creation
  bool close_requested = false;     // ends the frame loop
  int quit_code = 0;                // the exit status a quit request asked for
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
};

EngineState& state();

}  // namespace vx::engine
