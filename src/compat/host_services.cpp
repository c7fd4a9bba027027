/*
 * Builds the single win32::Host table through which the Windows compatibility library reaches the
 * engine and platform: process memory, text encoding, paths, time, window, input, dialogs,
 * clipboard, ini files, OpenGL, shared libraries and sound. Most entries forward straight to an
 * engine or platform function; some convert between the library's types and the platform's.
 * host_services records the library path in a file-level string and builds the table on its first
 * call only. Every sound entry goes through mixer(), which creates the sound system and its mixer
 * the first time one is needed.
 */
#include "compat/host_services.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core.h"
#include "engine/input.h"
#include "engine/window_procedure.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/desktop_opener.h"
#include "platform/directory.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "platform/game_window.h"
#include "platform/joysticks.h"
#include "platform/message_box.h"
#include "platform/process_memory.h"
#include "platform/shared_library.h"
#include "platform/text_input.h"
#include "platform/window_queries.h"
#include "script/script_host.h"
#include "sound/mixer.h"
#include "sound/sound_state.h"
#include "sound/sound_system.h"
#include "sound/sound_values.h"
#include "util/ini_file.h"

namespace vx::compat {
namespace {

// Overwritten by every host_services call and read by compat_library_path each time it is called,
// so the table, built once, still reports the latest path.
std::string g_library_path;

// Per-user folders standing in for Windows' system places:
// $XDG_DATA_HOME/vxengine/windows/<kind>, else ~/.local/share/...
std::string user_folder(std::string_view kind) {
  const char* data_home = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // XDG_DATA_HOME when it is set and non-empty, else HOME/.local/share, else the temporary
  // directory. Example: XDG_DATA_HOME unset, HOME=/home/u, kind "x" gives
  // /home/u/.local/share/vxengine/windows/x.
  std::filesystem::path base = data_home && *data_home ? std::filesystem::path(data_home)
                               : home && *home        ? std::filesystem::path(home) / ".local" / "share"
                                                      : std::filesystem::temp_directory_path();
  std::filesystem::path folder = base / "vxengine" / "windows" / std::string(kind);
  std::error_code ec;
  // A failure is caught in ec and ignored, so the path is returned even when the folder could not
  // be made.
  std::filesystem::create_directories(folder, ec);
  return folder.string();
}

// The command line as Windows hands it over: the items joined by blanks,
// items with blanks quoted. `vxtool play` starts the engine with its items
// already in GBK, as the played program would get them; otherwise they are
// the system's (UTF-8) and are converted.
std::string command_line() {
  std::string line;
  // /proc/self/cmdline holds each argument followed by a NUL. An unreadable file gives an empty
  // command line.
  std::string bytes = platform::read_native_file("/proc/self/cmdline").value_or("");
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\0', start);
    // An item with no NUL after it runs to the end of the bytes.
    if (end == std::string::npos) end = bytes.size();
    std::string item = bytes.substr(start, end - start);
    if (!line.empty()) line += ' ';
    // Items containing a blank, and empty items, are wrapped in quotes. Example: items game, a b
    // and an empty one give: game "a b" "".
    line += item.find(' ') == std::string::npos && !item.empty() ? item : "\"" + item + "\"";
    start = end + 1;
  }
  return platform::game_file_given() ? line : textbase::utf8_to_gbk(line);
}

void debug_output(std::string_view gbk_text) {
  // The text goes to the editor only while debugging with the editor open. Otherwise it is
  // converted to UTF-8 for stderr and flushed at once.
  if (script::host().debug && script::host().editor.is_open()) {
    script::host().editor.append(gbk_text);
  } else {
    std::string text = textbase::gbk_to_utf8(gbk_text);
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  }
}

bool window_rect(win32::HostRect& out, bool client) {
  // With no window this returns false and leaves out as it was.
  if (!engine::window().exists()) return false;
  platform::ScreenRect r = client ? engine::window().client_rect() : engine::window().outer_rect();
  out = {r.left, r.top, r.right, r.bottom};
  return true;
}

sound::Mixer* mixer() {
  std::unique_ptr<sound::SoundSystem>& system = sound::state().system;
  if (!system) system = std::make_unique<sound::SoundSystem>();
  // Initialised here only when the system has no mixer yet, so every call after the first reuses
  // it.
  if (!system->mixer()) system->init(-1, 44100);
  return system->mixer();
}

// Milliseconds from the stream's byte positions.
int64_t to_ms(uint32_t handle, int64_t bytes) {
  // Negative byte counts give 0 ms. Otherwise the time is rounded to the nearest millisecond:
  // 1.2345 s becomes 1234.5 + 0.5, which truncates to 1235.
  if (bytes < 0) return 0;
  return static_cast<int64_t>(mixer()->bytes_to_seconds(handle, bytes) * 1000.0 + 0.5);
}

platform::MessageBoxButtons message_box_buttons(win32::HostButtons buttons) {
  switch (buttons) {
    case win32::HostButtons::ok_cancel: return platform::MessageBoxButtons::ok_cancel;
    case win32::HostButtons::abort_retry_ignore: return platform::MessageBoxButtons::abort_retry_ignore;
    case win32::HostButtons::yes_no_cancel: return platform::MessageBoxButtons::yes_no_cancel;
    case win32::HostButtons::yes_no: return platform::MessageBoxButtons::yes_no;
    case win32::HostButtons::retry_cancel: return platform::MessageBoxButtons::retry_cancel;
    // Any button kind not listed above maps to a plain OK box.
    default: return platform::MessageBoxButtons::ok;
  }
}

platform::MessageBoxIcon message_box_icon(win32::HostIcon icon) {
  switch (icon) {
    case win32::HostIcon::error: return platform::MessageBoxIcon::error;
    case win32::HostIcon::question: return platform::MessageBoxIcon::question;
    case win32::HostIcon::warning: return platform::MessageBoxIcon::warning;
    case win32::HostIcon::information: return platform::MessageBoxIcon::information;
    // Any other icon kind maps to no icon.
    default: return platform::MessageBoxIcon::none;
  }
}

win32::Host make_table() {
  win32::Host h{};
  // Pointers from the library are used as numeric addresses through the platform's process-memory
  // functions and are not dereferenced here.
  h.read_memory = [](const void* p, size_t n) {
    return platform::read_process_memory(reinterpret_cast<uintptr_t>(p), static_cast<int64_t>(n));
  };
  h.write_memory = [](void* p, std::string_view bytes) {
    return platform::write_process_memory(reinterpret_cast<uintptr_t>(p), bytes);
  };
  h.text_length = [](const void* p, size_t limit) {
    return platform::process_text_length(reinterpret_cast<uintptr_t>(p), limit);
  };
  h.gbk_to_utf8 = textbase::gbk_to_utf8;
  h.utf8_to_gbk = textbase::utf8_to_gbk;
  h.native_path = platform::native_path;
  h.user_folder = user_folder;
  h.replace_file = platform::replace_native_file;
  h.executable_path = platform::game_file_path;  // the program the game was appended to
  h.command_line = command_line;
  h.compat_library_path = [] { return g_library_path; };
  h.debug_output = debug_output;
  h.tick_ms = platform::tick_ms;
  h.precise_ms = platform::precise_ms;
  // The wait is clamped to the largest int before the conversion, so 4294967295 sleeps 2147483647
  // ms instead of turning negative.
  h.sleep_ms = [](uint32_t ms) { platform::sleep_ms(static_cast<int>(std::min<uint32_t>(ms, 0x7FFFFFFF))); };

  // Returns 0 while there is no window.
  h.window_handle = []() -> uint64_t { return engine::window().exists() ? engine::window().native_handle() : 0; };
  h.client_rect = [](win32::HostRect& r) { return window_rect(r, true); };
  h.window_rect = [](win32::HostRect& r) { return window_rect(r, false); };
  h.window_title = platform::current_window_title;
  h.set_window_title = [](std::string_view t) { engine::window().set_title(t); };
  h.move_window = [](int32_t x, int32_t y, int32_t w, int32_t hh) { engine::window().move_outer(x, y, w, hh); };
  h.has_focus = [] { return engine::window().exists() && engine::window_has_focus(); };
  h.send_message = [](uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return engine::dispatch_window_message(platform::WindowMessage{message, wparam, lparam});
  };
  h.quit = [](int32_t code) { engine::request_quit(code); };
  h.exit_process = [](uint32_t code) { std::exit(static_cast<int>(code)); };
  h.screen_size = [](int32_t& w, int32_t& hh) { vx::platform::screen_size(w, hh); };
  h.caption_height = [] {
    platform::ScreenRect outer = engine::window().outer_rect(), client = engine::window().client_rect();
    // Height is the gap between the client and outer tops. Example: outer top 100 and client top
    // 130 give 30. When the gap is not positive, 23 is returned.
    int height = client.top - outer.top;
    return height > 0 ? height : 23;
  };
  h.border_width = [] {
    platform::ScreenRect outer = engine::window().outer_rect(), client = engine::window().client_rect();
    // Width is the gap between the client and outer left edges, with 3 returned when it is not
    // positive.
    int width = client.left - outer.left;
    return width > 0 ? width : 3;
  };
  h.window_state = [](win32::HostWindowState& out) {
    // Returns false and leaves out as it was when there is no window.
    if (!engine::window().exists()) return false;
    const platform::WindowFrame f = engine::window().frame();
    out = {f.caption, f.resizable, f.topmost, f.maximized, f.minimized, f.visible, f.opacity};
    return true;
  };
  h.set_window_frame = [](bool caption, bool resizable) { engine::window().set_frame(caption, resizable); };
  h.set_window_topmost = [](bool topmost) { engine::window().set_topmost(topmost); };
  h.set_window_opacity = [](float opacity) { return engine::window().set_opacity(opacity); };
  h.show_window = [](win32::HostShow state) {
    // Any state other than maximize or minimize restores the window.
    engine::window().show(state == win32::HostShow::maximize   ? platform::WindowShow::maximize
                                : state == win32::HostShow::minimize ? platform::WindowShow::minimize
                                                                     : platform::WindowShow::restore);
  };
  h.confine_cursor = [](const win32::HostRect* r) {
    // A null rectangle is passed on as null. Otherwise the rectangle is copied into a local that
    // lives only for the duration of the call.
    if (!r) return engine::window().confine_pointer(nullptr);
    const platform::ScreenRect screen{r->left, r->top, r->right, r->bottom};
    return engine::window().confine_pointer(&screen);
  };
  h.flash_window = [](bool until_focused, bool stop) { return engine::window().flash(until_focused, stop); };

  h.key_held = [](int32_t vk) { return engine::key_held(vk); };
  h.cursor_position = [](int32_t& x, int32_t& y) { return engine::window().cursor_screen_position(x, y); };
  h.set_cursor_position = [](int32_t x, int32_t y) { engine::window().warp_pointer(x, y); };
  h.set_cursor_visible = [](bool visible) { platform::set_cursor_visible(visible); };
  h.set_text_input = platform::set_text_input;
  h.set_text_input_caret = [](int32_t x, int32_t y, int32_t w, int32_t hh) { platform::set_text_input_caret(x, y, w, hh); };
  h.inject_key = [](int32_t vk, bool down) { return engine::window().inject_key(vk, down); };
  h.inject_mouse_button = [](int32_t button, bool down) { return engine::window().inject_button(button, down); };
  h.inject_wheel = [](int32_t delta, bool horizontal) { return engine::window().inject_wheel(delta, horizontal); };
  // Injected text arrives in GBK and is converted to UTF-8 for the window.
  h.inject_text = [](std::string_view gbk) { return engine::window().inject_text(textbase::gbk_to_utf8(gbk)); };
  h.joystick_count = [] { return static_cast<int32_t>(platform::joystick_count()); };
  h.read_joystick = [](int32_t index, win32::HostJoystick& out) {
    platform::JoystickReading r;
    if (!platform::read_joystick(index, r)) return false;
    out.name = r.name;
    out.axis_count = r.axis_count, out.button_count = r.button_count, out.hat_count = r.hat_count;
    // Copies the whole fixed axes array, so out.axes must hold at least as many entries as r.axes.
    std::copy(std::begin(r.axes), std::end(r.axes), out.axes);
    out.buttons = r.buttons;
    out.hat = r.hat;
    return true;
  };

  h.message_box = [](std::string_view text, std::string_view title, win32::HostButtons buttons, win32::HostIcon icon) {
    return static_cast<int32_t>(platform::message_box(text, title, message_box_buttons(buttons), message_box_icon(icon)));
  };
  h.clipboard_text = platform::clipboard_text;
  h.set_clipboard_text = platform::set_clipboard_text;
  h.open_with_desktop = [](std::string_view target) { return platform::open_with_desktop(std::string(target)); };

  h.ini_read = util::ini::read_string;
  h.ini_write = util::ini::write_string;
  // Reads the whole file on every call and gives nothing when it cannot be read.
  h.ini_find = [](std::string_view file, std::string_view section, std::string_view key) -> std::optional<std::string> {
    std::optional<std::string> text = platform::read_file(file);
    if (!text) return std::nullopt;
    return util::ini::find_value(*text, section, key);
  };

  h.gl_function = [](const char* name) { return engine::window().gl_function(name); };
  h.swap_buffers = [] {
    // Skipped while there is no window.
    if (engine::window().exists()) engine::window().swap_buffers();
  };
  h.set_swap_interval = [](int32_t interval) { return engine::window().set_swap_interval(interval); };

  h.load_library = [](const char* name) { return platform::open_shared_library(name); };
  h.library_symbol = platform::shared_library_symbol;
  h.free_library = platform::close_shared_library;

  h.sound_open = [](std::string_view path) { return mixer()->create_stream_file(path); };
  h.sound_play = [](uint32_t s, bool restart) { return mixer()->play(s, restart); };
  h.sound_pause = [](uint32_t s) { return mixer()->pause(s); };
  h.sound_stop = [](uint32_t s) { return mixer()->stop(s); };
  h.sound_close = [](uint32_t s) { return mixer()->free_stream(s); };
  h.sound_state = [](uint32_t s) -> int32_t {
    switch (mixer()->state(s)) {
      // Playing and stalled streams both report 1, paused reports 2, and every other state reports
      // 0.
      case sound::ChannelState::playing: case sound::ChannelState::stalled: return 1;
      case sound::ChannelState::paused: return 2;
      default: return 0;
    }
  };
  h.sound_length_ms = [](uint32_t s) { return to_ms(s, mixer()->length(s)); };
  h.sound_position_ms = [](uint32_t s) { return to_ms(s, mixer()->position(s)); };
  h.sound_seek_ms = [](uint32_t s, int64_t ms) {
    int64_t bytes = mixer()->seconds_to_bytes(s, static_cast<double>(ms) / 1000.0);
    // The position is set only when the converted byte offset lies within 0..length(s). A time
    // past the end, or a failed conversion, returns false without moving the stream.
    return bytes >= 0 && bytes <= mixer()->length(s) && mixer()->set_position(s, bytes);
  };
  h.sound_set_loop = [](uint32_t s, bool loop) {
    // Only the kSampleLoop bit is named as the mask, set when looping and cleared otherwise. Any
    // non-negative result counts as success.
    return mixer()->flags(s, loop ? sound::kSampleLoop : 0, sound::kSampleLoop) >= 0;
  };
  h.sound_set_volume = [](uint32_t s, float volume) {
    return mixer()->set_attribute(s, sound::kAttributeVolume, volume);
  };
  return h;
}

}  // namespace

const win32::Host& host_services(const std::string& library_path) {
  // The path is stored before the table is returned, so compat_library_path reads it even on the
  // first call.
  g_library_path = library_path;
  // A function-local static is initialised once, on the first call; later calls return the same
  // table.
  static const win32::Host table = make_table();
  return table;
}

}  // namespace vx::compat
