/*
 * Creates the engine's game window and keeps its geometry in engine state. open_window creates the
 * window and context, sizes and centres it, and sets the projection and fixed GL state. It then
 * drains the opening messages to the default procedure, and only after that installs the engine
 * procedure and makes the first present. switch_display_mode and set_projection keep view_width
 * and view_height current for captures and re-centring.
 */
#include "engine/window.h"

#include <optional>

#include "engine/engine_state.h"
#include "engine/input.h"
#include "engine/presented_frame.h"
#include "gl/state.h"
#include "gl/texture_upload.h"
#include "platform/clock.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "codec/image_codec.h"
#include "codec/icon_file.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"

namespace vx::engine {
namespace {

// Text for each creation failure, shown in the error box after GBK conversion; none, or a value
// outside the enum, gives an empty string.
const char* failure_text(platform::WindowFailure failure) {
  switch (failure) {
    case platform::WindowFailure::window: return "创建窗口失败!";
    case platform::WindowFailure::device_context: return "获取设备描述表失败!";
    case platform::WindowFailure::pixel_format: return "设置像素格式失败!";
    case platform::WindowFailure::context: return "创建着色描述表失败!";
    case platform::WindowFailure::make_current: return "设置着色描述表失败!";
    case platform::WindowFailure::none: break;
  }
  return "";
}

// Messages of the window's own opening (shown, sized, focused) go to the
// default procedure only, as they do before the engine's procedure is
// installed.
void deliver_opening_messages() {
  platform::WindowMessage message;
  while (engine::state().messages.take(engine::state().window, message)) default_window_procedure(message);
}

}  // namespace

void create_engine_window(const WindowRequest& request) {
  engine::EngineState& state = engine::state();
  std::optional<codec::ArgbPixels> icon;
  // A missing icon file leaves icon empty, and the window gets a null icon pointer.
  if (std::optional<std::string> bytes = platform::read_file(request.icon_path, codec::kMaxImageFileBytes)) icon = codec::decode_icon(*bytes);
  const int style_flags = (request.caption ? 0 : kNoCaption) | (request.resizable ? kResizable : 0);
  open_window(request.title, request.width, request.height, icon ? &*icon : nullptr, style_flags);
  state.requested_rate = request.frame_rate;
  state.hide_cursor = !request.show_cursor;
  // Done after open_window, so view_width and view_height already hold the requested client size.
  if (!request.windowed) switch_display_mode(true);
  fill_window_event_slots();
}

bool open_window(std::string_view gbk_title, int width, int height, const codec::ArgbPixels* icon, int style_flags) {
  engine::EngineState& state = engine::state();
  if (state.window_created) return false;
  state.window_style_flags = style_flags;
  state.messages.reset();
  const platform::WindowFailure failure = state.window.create(gbk_title, width, height, !(style_flags & kNoCaption),
                                                    (style_flags & kResizable) != 0, icon);
  if (failure != platform::WindowFailure::none) {
    platform::error_box(textbase::gbk(failure_text(failure)), textbase::gbk("错误"));
    return false;
  }
  size_and_centre(width, height);
  // The client area after sizing (the size the game asked for).
  state.client_rect = state.window.client_rect();
  state.window.show_and_focus();
  // Comes after size_and_centre, which set the view to the outer size, so the view ends at the
  // client size that was asked for.
  set_projection(width, height);
  gl::set_fixed_state();
  state.secondary_color3fv =
      reinterpret_cast<void (*)(const float*)>(state.window.gl_function("glSecondaryColor3fv"));

  state.has_focus = true;
  // Each new window resets filtering to nearest, whatever a script set earlier.
  state.texture_filter = gl::kNearest;
  state.creation_tick = platform::tick_ms();
  state.window_created = true;
  state.rect_stale = true;
  // Draining before push_window_procedure keeps these messages away from the engine's handler.
  deliver_opening_messages();
  push_window_procedure(engine_window_procedure);
  start_presenting();  // clear colour black, the first swap
  return true;
}

void size_and_centre(int width, int height) {
  engine::EngineState& state = engine::state();
  if (!state.window.exists()) return;
  const platform::ScreenRect outer = state.window.outer_rect();
  const platform::ScreenRect client = state.window.client_rect();
  // The border is the outer size minus the client size; for example, asking 800 when the outer
  // width is 816 and the client width 800 gives 816.
  const int outer_width = width + outer.width() - client.width();
  const int outer_height = height + outer.height() - client.height();
  int screen_width = 0, screen_height = 0;
  platform::screen_size(screen_width, screen_height);
  state.view_width = outer_width;
  state.view_height = outer_height;
  state.window.move_outer((screen_width - outer_width) / 2, (screen_height - outer_height) / 2, outer_width,
                          outer_height);
}

bool switch_display_mode(bool full_screen) {
  engine::EngineState& state = engine::state();
  // Asking for the current mode succeeds at once, even without a window.
  if (full_screen == state.fullscreen) return true;
  if (!state.window.exists()) return false;
  if (full_screen) {
    if (!state.window.enter_fullscreen(state.view_width, state.view_height)) return false;
    state.fullscreen = true;
    return true;
  }
  const int flags = state.window_style_flags;
  if (!state.window.leave_fullscreen(!(flags & kNoCaption), (flags & kResizable) != 0)) return false;
  int screen_width = 0, screen_height = 0;
  platform::screen_size(screen_width, screen_height);
  // Moves the window back at view size; size_and_centre then grows it by the restored frame and
  // sets the view to that outer size.
  state.window.move_outer((screen_width - state.view_width) / 2, (screen_height - state.view_height) / 2,
                          state.view_width, state.view_height);
  size_and_centre(state.view_width, state.view_height);
  state.fullscreen = false;
  return true;
}

void set_projection(int width, int height) {
  engine::EngineState& state = engine::state();
  state.view_width = width;
  state.view_height = height;
  // The view size is stored even without a window; only the GL projection needs one.
  if (!state.window.exists()) return;
  gl::set_projection(width, height);
}

void shut_down_window() { engine::state().window.destroy(); }

}  // namespace vx::engine
