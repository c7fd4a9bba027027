// What the engine lends the Windows compatibility library: its platform
// services (text conversion, the path function, the window, input state,
// message box, clipboard, INI files, sound, the editor channel), handed over
// once at start-up as a table of functions. The library keeps no engine
// state of its own and reaches nothing else of the engine. Texts are GBK
// unless a name says otherwise; paths given back are native (UTF-8).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::compat::win32 {

struct HostRect {
  int32_t left = 0, top = 0, right = 0, bottom = 0;
};

// The game window's frame and state as the window system reports them.
struct HostWindowState {
  bool caption = false, resizable = false, topmost = false;
  bool maximized = false, minimized = false, visible = false;
  float opacity = 1.0f;
};

// A joystick as it is now: axes -32768 .. 32767, bit n of `buttons` for
// button n + 1, the hat as 0 (centred) or a mask of up 1, right 2, down 4,
// left 8.
struct HostJoystick {
  std::string name;
  int32_t axis_count = 0, button_count = 0, hat_count = 0;
  int32_t axes[6] = {};
  uint32_t buttons = 0;
  uint8_t hat = 0;
};

enum class HostShow { restore, maximize, minimize };

// A message box's buttons and icon.
enum class HostButtons { ok, ok_cancel, abort_retry_ignore, yes_no_cancel, yes_no, retry_cancel };
enum class HostIcon { none, error, question, warning, information };

struct Host {
  // Checked copies from and into process memory: unmapped or read-only
  // memory makes them fail instead of faulting.
  std::optional<std::string> (*read_memory)(const void* address, size_t size);
  bool (*write_memory)(void* address, std::string_view bytes);
  // Length of the text at `address` up to its NUL, scanned in place; nullopt
  // without a readable NUL in the first `limit` bytes.
  std::optional<size_t> (*text_length)(const void* address, size_t limit);

  // Text and files.
  std::string (*gbk_to_utf8)(std::string_view gbk);
  std::string (*utf8_to_gbk)(std::string_view utf8);
  std::string (*native_path)(std::string_view gbk_path);
  // A per-user folder of ours for what Windows keeps in system places
  // ("windows", "system", "temp", "appdata", "documents", "desktop",
  // "registry", "mutexes"),
  // created on first use; native, without a trailing "/".
  std::string (*user_folder)(std::string_view kind);
  bool (*replace_file)(const std::string& native, std::string_view bytes);  // atomic
  std::string (*executable_path)();  // native; the played file under `vxtool play`
  std::string (*command_line)();     // GBK, as Windows gives it to the program
  std::string (*compat_library_path)();  // this library, native

  // Program output.
  void (*debug_output)(std::string_view gbk);  // editor channel in debug mode, else standard error

  // Clock.
  uint32_t (*tick_ms)();
  double (*precise_ms)();
  void (*sleep_ms)(uint32_t ms);

  // The game window; handle 0 while there is none.
  uint64_t (*window_handle)();
  bool (*client_rect)(HostRect& screen);  // screen coordinates
  bool (*window_rect)(HostRect& screen);
  std::string (*window_title)();
  void (*set_window_title)(std::string_view gbk);
  void (*move_window)(int32_t x, int32_t y, int32_t width, int32_t height);
  bool (*has_focus)();
  // A message through the window-procedure chain; its result.
  intptr_t (*send_message)(uint32_t message, uintptr_t wparam, intptr_t lparam);
  void (*quit)(int32_t code);  // ends the frame loop; the process then exits with `code`
  void (*exit_process)(uint32_t code);
  void (*screen_size)(int32_t& width, int32_t& height);
  int32_t (*caption_height)();
  int32_t (*border_width)();
  bool (*window_state)(HostWindowState& state);  // false while there is no window
  void (*set_window_frame)(bool caption, bool resizable);
  void (*set_window_topmost)(bool topmost);
  bool (*set_window_opacity)(float opacity);  // 0 .. 1
  void (*show_window)(HostShow state);
  bool (*confine_cursor)(const HostRect* screen);  // null releases
  bool (*flash_window)(bool until_focused, bool stop);

  // Input.
  bool (*key_held)(int32_t vk);
  bool (*cursor_position)(int32_t& x, int32_t& y);  // screen
  void (*set_cursor_position)(int32_t x, int32_t y);
  void (*set_cursor_visible)(bool visible);
  void (*set_text_input)(bool on);
  void (*set_text_input_caret)(int32_t x, int32_t y, int32_t width, int32_t height);  // client pixels
  // Input as if the player gave it: a key by virtual-key code, a mouse
  // button (1 left, 2 middle, 3 right, 4/5 side) at the pointer, wheel
  // deltas in 120ths of a step, typed text. False when it cannot be given.
  bool (*inject_key)(int32_t vk, bool down);
  bool (*inject_mouse_button)(int32_t button, bool down);
  bool (*inject_wheel)(int32_t delta, bool horizontal);
  bool (*inject_text)(std::string_view gbk);
  // Connected joysticks and game controllers, 0-based.
  int32_t (*joystick_count)();
  bool (*read_joystick)(int32_t index, HostJoystick& out);

  // Message box; the text always goes to standard error, and where nobody
  // can answer the first button is the answer. Returns the answer as IDOK 1
  // .. IDNO 7.
  int32_t (*message_box)(std::string_view gbk_text, std::string_view gbk_title, HostButtons buttons, HostIcon icon);
  std::optional<std::string> (*clipboard_text)();
  bool (*set_clipboard_text)(std::string_view gbk);
  bool (*open_with_desktop)(std::string_view native_path_or_url);

  // INI files by GBK name.
  std::string (*ini_read)(std::string_view file, std::string_view section, std::string_view key,
                          std::string_view fallback);
  bool (*ini_write)(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view value);
  std::optional<std::string> (*ini_find)(std::string_view file, std::string_view section, std::string_view key);

  // OpenGL on the engine's context.
  void* (*gl_function)(const char* name);
  void (*swap_buffers)();
  bool (*set_swap_interval)(int32_t interval);

  // Shared libraries by native name.
  void* (*load_library)(const char* name);
  void* (*library_symbol)(void* library, const char* name);
  void (*free_library)(void* library);

  // Sound streams of the engine's sound module (opened on first use at
  // the default device); handle 0 means none.
  uint32_t (*sound_open)(std::string_view gbk_path);
  bool (*sound_play)(uint32_t handle, bool restart);
  bool (*sound_pause)(uint32_t handle);
  bool (*sound_stop)(uint32_t handle);
  bool (*sound_close)(uint32_t handle);
  int32_t (*sound_state)(uint32_t handle);  // 0 stopped, 1 playing, 2 paused
  int64_t (*sound_length_ms)(uint32_t handle);
  int64_t (*sound_position_ms)(uint32_t handle);
  bool (*sound_seek_ms)(uint32_t handle, int64_t ms);
  bool (*sound_set_loop)(uint32_t handle, bool loop);
  bool (*sound_set_volume)(uint32_t handle, float volume);
};

// Name of the entry point that receives the table.
inline constexpr const char* kAttachSymbol = "vxwin32_attach";
using AttachFunction = void (*)(const Host* host);

}  // namespace vx::compat::win32
