// A host for unit tests of the Windows compatibility library: no engine and
// no window, only checked memory copies, a window handle the test chooses
// and a record of what the library asked of the text input. Tests set the
// last error to 0xdeadbeef before each call, to see which calls change it.
#pragma once
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "compat/win32/host.h"
#include "textbase/encoding.h"
#include "platform/process_memory.h"

extern "C" {
// SetUp hands this the address of a function-local static Host, so the pointer stays valid for the
// whole process, whatever the library keeps of it.
void vxwin32_attach(const vx::compat::win32::Host* host);
uint32_t GetLastError();
void SetLastError(uint32_t code);
}

namespace win32_test {

inline constexpr uint32_t kUnset = 0xdeadbeef;

// Every field is static so that the lambdas in make(), which capture nothing, can read and change
// them. Win32Test::SetUp resets most fields before each test, but executable, outer and playing
// keep whatever a test leaves in them.
struct FakeHost {
  // window_handle returns this value, and hwnd() turns it into the pointer tests pass as the game
  // window.
  static inline uint64_t window = 0x4242;
  // This is the ordered log of host calls. Tests compare it whole, so each string pushed below
  // must match a test's expected text exactly, e.g. "caret 120,48".
  static inline std::vector<std::string> calls;
  static inline std::string title;  // GBK
  static inline std::string executable = "/games/游戏/game.exe";
  static inline vx::compat::win32::HostWindowState state;
  static inline std::vector<vx::compat::win32::HostJoystick> joysticks;
  static inline vx::compat::win32::HostRect outer{100, 50, 740, 531};
  static inline std::optional<std::string> clipboard;  // the system clipboard's text, GBK
  static inline bool focused = true;
  static inline std::vector<int32_t> held_keys;  // virtual-key codes
  static inline std::map<std::string, std::string> ini;  // "file|section|key" -> value, GBK
  static inline uint32_t playing = 0;  // the sound stream that plays, 0 for none

  // Per-user folders of this test run, below the system's temporary folder.
  static inline std::string folder_base;

  static void record(const std::string& call) { calls.push_back(call); }
  // The three parts are joined with "|", so ("win.ini", "Game", "Volume") gives
  // "win.ini|Game|Volume", the form tests look up in ini directly.
  static std::string ini_key(std::string_view file, std::string_view section, std::string_view key) {
    return std::string(file) + "|" + std::string(section) + "|" + std::string(key);
  }

  // h{} value-initialises the Host first, so any member not assigned below keeps its empty value.
  static vx::compat::win32::Host make() {
    vx::compat::win32::Host h{};
    // Memory access goes through the platform's process-memory functions rather than being faked.
    // That way, pointers such as 16 that tests pass as unreadable are judged by real checks.
    h.read_memory = [](const void* p, size_t n) {
      return vx::platform::read_process_memory(reinterpret_cast<uint64_t>(p), static_cast<int64_t>(n));
    };
    h.write_memory = [](void* p, std::string_view bytes) {
      return vx::platform::write_process_memory(reinterpret_cast<uint64_t>(p), bytes);
    };
    h.text_length = [](const void* p, size_t limit) {
      return vx::platform::process_text_length(reinterpret_cast<uint64_t>(p), limit);
    };
    h.window_handle = [] { return window; };
    h.set_text_input = [](bool on) { calls.push_back(on ? "text input on" : "text input off"); };
    // Only x and y are recorded; width and height are dropped, so a caret at 120,48 logs "caret
    // 120,48".
    h.set_text_input_caret = [](int32_t x, int32_t y, int32_t w, int32_t hh) {
      calls.push_back("caret " + std::to_string(x) + "," + std::to_string(y));
    };
    // The comma operator assigns both outputs in one statement; the screen is always 1024x768.
    h.screen_size = [](int32_t& w, int32_t& hh) { w = 1024, hh = 768; };
    h.gbk_to_utf8 = [](std::string_view gbk) { return vx::textbase::gbk_to_utf8(gbk); };
    h.utf8_to_gbk = [](std::string_view utf8) { return vx::textbase::utf8_to_gbk(utf8); };
    h.window_title = [] { return title; };
    // Paths: GBK to UTF-8 with "/" for "\\"; no search without regard to case.
    h.native_path = [](std::string_view gbk) {
      // Decoding comes before the separator swap because a GBK trail byte can be 0x5C, the same
      // byte as '\\'. Replacing first would split such characters.
      std::string native = vx::textbase::gbk_to_utf8(gbk);
      std::replace(native.begin(), native.end(), '\\', '/');
      return native;
    };
    h.set_window_title = [](std::string_view gbk) { title = std::string(gbk); };
    h.executable_path = [] { return executable; };
    // The comma operator copies outer into r and then yields true; the rect never fails.
    h.window_rect = [](vx::compat::win32::HostRect& r) { return r = outer, true; };
    h.has_focus = [] { return focused; };
    h.key_held = [](int32_t vk) { return std::find(held_keys.begin(), held_keys.end(), vk) != held_keys.end(); };
    h.set_cursor_visible = [](bool visible) { record(visible ? "cursor shown" : "cursor hidden"); };
    h.cursor_position = [](int32_t& x, int32_t& y) { return x = 300, y = 200, true; };
    h.move_window = [](int32_t x, int32_t y, int32_t w, int32_t hh) {
      record("move " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(w) + "x" + std::to_string(hh));
    };
    // The inject callbacks record the event and then report success through the comma operator.
    h.inject_key = [](int32_t vk, bool down) { return record("key " + std::to_string(vk) + (down ? " down" : " up")), true; };
    h.inject_mouse_button = [](int32_t b, bool down) {
      return record("button " + std::to_string(b) + (down ? " down" : " up")), true;
    };
    h.inject_wheel = [](int32_t delta, bool horizontal) {
      return record((horizontal ? "hwheel " : "wheel ") + std::to_string(delta)), true;
    };
    h.inject_text = [](std::string_view gbk) { return record("text " + std::string(gbk)), true; };
    h.set_cursor_position = [](int32_t x, int32_t y) { record("pointer " + std::to_string(x) + "," + std::to_string(y)); };
    // The folder is created on every call, so callers always get an existing directory.
    h.user_folder = [](std::string_view kind) {
      std::string folder = folder_base + "/" + std::string(kind);
      std::filesystem::create_directories(folder);
      return folder;
    };
    // The bytes go to native + ".part" first and are then renamed over the target. The temporary
    // ofstream is closed at the end of its statement, before the rename, and the result is the
    // rename's alone.
    h.replace_file = [](const std::string& native, std::string_view bytes) {
      const std::string part = native + ".part";
      std::ofstream(part, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      return std::rename(part.c_str(), native.c_str()) == 0;
    };
    h.debug_output = [](std::string_view gbk) { record("debug " + std::string(gbk)); };
    // The steady-clock milliseconds are cut to 32 bits, so the value wraps like a tick counter.
    // For example, a count of 4294967396 reads as 100.
    h.tick_ms = [] {
      return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       std::chrono::steady_clock::now().time_since_epoch()).count());
    };
    h.precise_ms = [] {
      return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    h.sleep_ms = [](uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
    h.joystick_count = [] { return static_cast<int32_t>(joysticks.size()); };
    // Any index outside 0 .. size-1, including negatives, returns false and leaves out untouched.
    h.read_joystick = [](int32_t index, vx::compat::win32::HostJoystick& out) {
      if (index < 0 || index >= static_cast<int32_t>(joysticks.size())) return false;
      return out = joysticks[static_cast<size_t>(index)], true;
    };
    h.window_state = [](vx::compat::win32::HostWindowState& s) { return s = state, true; };
    h.set_window_frame = [](bool caption, bool resizable) { state.caption = caption, state.resizable = resizable; };
    h.set_window_topmost = [](bool topmost) { state.topmost = topmost; };
    h.set_window_opacity = [](float opacity) { return state.opacity = opacity, true; };
    // Any show value other than maximize or minimize clears both flags, which is how a restore is
    // seen.
    h.show_window = [](vx::compat::win32::HostShow show) {
      state.maximized = show == vx::compat::win32::HostShow::maximize;
      state.minimized = show == vx::compat::win32::HostShow::minimize;
    };
    // A null rect releases the cursor and logs "release". Otherwise the four edges are logged, as
    // in "confine 1,2,3,4".
    h.confine_cursor = [](const vx::compat::win32::HostRect* r) {
      record(r ? "confine " + std::to_string(r->left) + "," + std::to_string(r->top) + "," + std::to_string(r->right) +
                     "," + std::to_string(r->bottom)
               : "release");
      return true;
    };
    h.ini_read = [](std::string_view file, std::string_view section, std::string_view key, std::string_view fallback) {
      auto it = ini.find(ini_key(file, section, key));
      return it == ini.end() ? std::string(fallback) : it->second;
    };
    h.ini_write = [](std::string_view file, std::string_view section, std::string_view key, std::string_view value) {
      return ini[ini_key(file, section, key)] = std::string(value), true;
    };
    // This differs from ini_read in that a missing key gives nullopt, whereas a key stored with an
    // empty value gives an empty string.
    h.ini_find = [](std::string_view file, std::string_view section, std::string_view key) -> std::optional<std::string> {
      auto it = ini.find(ini_key(file, section, key));
      return it == ini.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    // Sound: only "a.wav" opens (as stream 7); a stream plays until closed.
    h.sound_open = [](std::string_view path) -> uint32_t {
      record("sound open " + std::string(path));
      return path == "a.wav" ? 7 : 0;
    };
    h.sound_set_loop = [](uint32_t s, bool loop) { return record(loop ? "sound loop" : "sound once"), true; };
    h.sound_play = [](uint32_t s, bool restart) { return record("sound play"), playing = s, true; };
    // Only the stream that sound_play last started reads as playing (1); any other reads 0.
    h.sound_state = [](uint32_t s) -> int32_t { return s == playing ? 1 : 0; };
    // Closing a stream that is not playing leaves playing unchanged.
    h.sound_close = [](uint32_t s) {
      if (s == playing) playing = 0;
      return record("sound close"), true;
    };
    h.open_with_desktop = [](std::string_view target) { return record("open " + std::string(target)), true; };
    h.clipboard_text = [] { return clipboard; };
    h.set_clipboard_text = [](std::string_view gbk) { return clipboard = std::string(gbk), true; };
    h.quit = [](int32_t code) { record("quit " + std::to_string(code)); };
    h.exit_process = [](uint32_t code) { record("exit " + std::to_string(code)); };
    // GL: one function the context "has", and swaps and intervals recorded;
    // an interval below -1 is refused, as the window system refuses it.
    h.gl_function = [](const char* name) -> void* {
      return std::string_view(name) == "glClear" ? reinterpret_cast<void*>(uintptr_t{0x6C00}) : nullptr;
    };
    h.swap_buffers = [] { record("swap"); };
    // The interval is recorded before the check, so refused ones are logged too: -2 logs "interval
    // -2" and returns false.
    h.set_swap_interval = [](int32_t interval) { return record("interval " + std::to_string(interval)), interval >= -1; };
    // A null library searches the global symbol scope through RTLD_DEFAULT.
    h.library_symbol = [](void* library, const char* name) { return dlsym(library ? library : RTLD_DEFAULT, name); };
    // Records the box; the answer is the number of its buttons' set (IDOK .. IDNO are 1 .. 7).
    h.message_box = [](std::string_view text, std::string_view title, vx::compat::win32::HostButtons buttons,
                       vx::compat::win32::HostIcon icon) {
      record("box " + std::string(text) + "|" + std::string(title) + " " + std::to_string(static_cast<int>(buttons)) +
             " " + std::to_string(static_cast<int>(icon)));
      // With the buttons set at value 3, the answer is 4.
      return static_cast<int32_t>(buttons) + 1;
    };
    // stop takes precedence over until_focused, so (true, true) logs "flash stop".
    h.flash_window = [](bool until_focused, bool stop) {
      return record(stop ? "flash stop" : until_focused ? "flash until focused" : "flash"), true;
    };
    return h;
  }
};

// Attaches a fresh fake host before each test.
class Win32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // The Host is built on the first SetUp only and then lives until exit. Every test re-attaches
    // the same object after resetting the state its callbacks read.
    static const vx::compat::win32::Host host = FakeHost::make();
    FakeHost::window = 0x4242;
    FakeHost::calls.clear();
    FakeHost::title.clear();
    // The base is set only once, so all tests in the process share one set of user folders. The
    // process id in the name keeps concurrent runs apart.
    if (FakeHost::folder_base.empty())
      FakeHost::folder_base = (std::filesystem::temp_directory_path() / ("vxwin32-test-" + std::to_string(getpid()))).string();
    FakeHost::joysticks.clear();
    FakeHost::clipboard.reset();
    FakeHost::focused = true;
    FakeHost::held_keys.clear();
    FakeHost::ini.clear();
    // This is aggregate initialisation by position, so its meaning follows the declared field
    // order of HostWindowState; reordering those fields changes what each value sets.
    FakeHost::state = {true, false, false, false, false, true, 1.0f};
    vxwin32_attach(&host);
  }
  // The value goes through uintptr_t so that the pointer holds exactly the value window_handle
  // returns.
  static void* hwnd() { return reinterpret_cast<void*>(static_cast<uintptr_t>(FakeHost::window)); }
};

}  // namespace win32_test
