// winmm: the multimedia timer, PlaySoundA/sndPlaySoundA and the MCI command
// strings games use for music, all on the engine's sound module.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "compat/win32/common.h"
#include "compat/win32/mci_command.h"

using namespace vx::compat::win32;
using namespace vx::compat::win32::mci;

namespace {

// Flag bits as play_sound tests them; kSndResource holds two bits and counts only when both are
// set, and its low bit is the kSndMemory bit.
constexpr DWORD kSndAsync = 0x1;
constexpr DWORD kSndMemory = 0x4;
constexpr DWORD kSndLoop = 0x8;
constexpr DWORD kSndNoStop = 0x10;
constexpr DWORD kSndAlias = 0x10000;
constexpr DWORD kSndResource = 0x40004;

// MCI error numbers.
constexpr DWORD kMciOk = 0;
// Error numbers mciSendStringA returns; mciGetErrorStringA gives its own text only for kMciOk and
// a line quoting the number for every other code.
constexpr DWORD kMciUnrecognizedKeyword = 259;
constexpr DWORD kMciUnrecognizedCommand = 261;
constexpr DWORD kMciInvalidDeviceName = 263;
constexpr DWORD kMciCannotLoadDriver = 266;
constexpr DWORD kMciMissingParameter = 273;
constexpr DWORD kMciFileNotFound = 275;
constexpr DWORD kMciOutOfRange = 282;
constexpr DWORD kMciDuplicateAlias = 289;

// Only one PlaySoundA sound exists at a time: a new sound, a NULL name or the end of a blocking
// play closes this stream, and 0 means none.
uint32_t g_play_sound = 0;  // the stream of PlaySoundA

// The handle is reset, so a second stop does nothing.
void stop_play_sound() {
  if (g_play_sound) windows_host()->sound_close(g_play_sound);
  g_play_sound = 0;
}

// Memory and resource sounds are refused before anything stops. With kSndNoStop, a sound still in
// state 1 (playing) is left running and the call fails.
BOOL play_sound(const char* name, DWORD flags) {
  if (!name) {  // NULL stops the sound playing
    stop_play_sound();
    return kTrue;
  }
  if ((flags & kSndMemory) || (flags & kSndResource) == kSndResource) return kFalse;
  // An unreadable name fails without touching the current sound.
  std::optional<std::string> file = read_text(name);
  if (!file) return kFalse;
  if ((flags & kSndNoStop) && g_play_sound && windows_host()->sound_state(g_play_sound) == 1) return kFalse;
  stop_play_sound();
  // Alias requests fail unless bit 0x20000 is also set; by then the earlier sound has already been
  // stopped.
  if ((flags & kSndAlias) && !(flags & 0x20000)) return kFalse;  // system sound aliases are not offered
  uint32_t stream = windows_host()->sound_open(*file);
  if (!stream) return kFalse;
  // Looping is set before play, so the first pass already repeats.
  windows_host()->sound_set_loop(stream, (flags & kSndLoop) != 0);
  windows_host()->sound_play(stream, true);
  g_play_sound = stream;
  // Without kSndAsync the call blocks, polling every 5 ms until the stream leaves state 1, then
  // closes it; kSndLoop never blocks.
  if (!(flags & kSndAsync) && !(flags & kSndLoop)) {
    while (windows_host()->sound_state(stream) == 1) windows_host()->sleep_ms(5);
    stop_play_sound();
  }
  return kTrue;
}

// MCI devices opened by the command strings, by alias (lower case).
struct Device {
  // open_device stores only successful opens, so a stream in the map is never 0.
  uint32_t stream = 0;
  int64_t play_to = -1;  // "play ... to": stop there (ms)
};
// A function-local static built on first use; its keys are lower case, so every lookup lower-cases
// the alias first.
std::map<std::string, Device>& devices() {
  static std::map<std::string, Device> open;
  return open;
}

// A stream that reached its "to" point stops there.
void apply_play_to(Device& device) {
  // The stop point is checked only here, on a status query and in the play-wait loop. The stream
  // is paused rather than stopped, e.g. with to 5000 and position 5200 it pauses and play_to
  // returns to -1.
  if (device.play_to >= 0 && windows_host()->sound_state(device.stream) == 1 &&
      windows_host()->sound_position_ms(device.stream) >= device.play_to) {
    windows_host()->sound_pause(device.stream);
    device.play_to = -1;
  }
}

// Words are "open", the file, then options; the alias defaults to the file, so "open Music.mp3" is
// later addressed as "music.mp3". A second open of the same alias fails instead of replacing the
// stream.
DWORD open_device(const std::vector<std::string>& words) {
  if (words.size() < 2) return kMciMissingParameter;
  std::string file = words[1];
  std::string alias = lower_ascii(value_after(words, "alias").value_or(file));
  if (devices().count(alias)) return kMciDuplicateAlias;
  uint32_t stream = windows_host()->sound_open(file);
  std::error_code ec;
  // When the host cannot open the file, its existence on the native path picks the error; the
  // error_code keeps exists from throwing.
  if (!stream) return std::filesystem::exists(windows_host()->native_path(file), ec) ? kMciCannotLoadDriver : kMciFileNotFound;
  devices()[alias] = Device{stream};
  return kMciOk;
}

// apply_play_to runs first, so a stream past its stop point reads as paused; an unknown item gives
// an empty string, which device_command turns into kMciUnrecognizedKeyword.
std::string status_of(Device& device, const std::string& item) {
  apply_play_to(device);
  if (item == "mode") {
    switch (windows_host()->sound_state(device.stream)) {
      case 1: return "playing";
      case 2: return "paused";
      default: return "stopped";
    }
  }
  if (item == "position") return std::to_string(windows_host()->sound_position_ms(device.stream));
  if (item == "length") return std::to_string(windows_host()->sound_length_ms(device.stream));
  if (item == "ready") return "true";
  if (item == "time") return "milliseconds";  // "status x time format"
  return {};
}

// words[0] is the verb and words[1] the alias; only status writes answer.
DWORD device_command(const std::string& verb, const std::vector<std::string>& words, Device& device,
                     std::string& answer) {
  const uint32_t s = device.stream;
  if (verb == "play") {
    // A non-number or a seek the host refuses gives kMciOutOfRange, and nothing plays.
    if (std::optional<std::string> from = value_after(words, "from")) {
      std::optional<int64_t> ms = number(*from);
      if (!ms || !windows_host()->sound_seek_ms(s, *ms)) return kMciOutOfRange;
    }
    // Each play clears the earlier stop point; a "to" value that is not a number leaves -1, so
    // playback runs on.
    device.play_to = -1;
    if (std::optional<std::string> to = value_after(words, "to")) device.play_to = number(*to).value_or(-1);
    windows_host()->sound_set_loop(s, has_word(words, "repeat"));
    windows_host()->sound_play(s, false);
    // The stop point is applied on each 5 ms poll, so "play ... to ... wait" returns once the
    // point is passed.
    if (has_word(words, "wait")) {
      while (windows_host()->sound_state(s) == 1) {
        apply_play_to(device);
        windows_host()->sleep_ms(5);
      }
    }
    return kMciOk;
  }
  if (verb == "pause") return windows_host()->sound_pause(s), kMciOk;
  if (verb == "resume") return windows_host()->sound_play(s, false), kMciOk;
  if (verb == "stop") {
    windows_host()->sound_stop(s);
    return kMciOk;
  }
  if (verb == "seek") {
    std::optional<std::string> to = value_after(words, "to");
    if (!to) return kMciMissingParameter;
    // "start" is 0, "end" the length, anything else a number; a non-number becomes -1 and fails as
    // out of range. The stream is stopped before seeking, so seek leaves it stopped.
    int64_t ms = lower_ascii(*to) == "start" ? 0 : lower_ascii(*to) == "end" ? windows_host()->sound_length_ms(s) : number(*to).value_or(-1);
    windows_host()->sound_stop(s);
    return ms >= 0 && windows_host()->sound_seek_ms(s, ms) ? kMciOk : kMciOutOfRange;
  }
  if (verb == "status") {
    // The item is the third word, e.g. "status bgm mode" answers "playing".
    if (words.size() < 3) return kMciMissingParameter;
    answer = status_of(device, lower_ascii(words[2]));
    return answer.empty() ? kMciUnrecognizedKeyword : kMciOk;
  }
  if (verb == "setaudio") {
    std::optional<std::string> to = value_after(words, "to");
    std::optional<int64_t> level = to ? number(*to) : std::nullopt;
    if (!has_word(words, "volume") || !level) return kMciMissingParameter;
    // Levels map linearly from 0..1000 onto 0..1, e.g. 250 gives 0.25.
    if (*level > 1000) return kMciOutOfRange;
    windows_host()->sound_set_volume(s, static_cast<float>(*level) / 1000.0f);
    return kMciOk;
  }
  if (verb == "set") return kMciOk;  // time format milliseconds is the only format
  return kMciUnrecognizedCommand;
}

// An unknown verb is rejected before any device lookup; aliases are lower-cased, so "Play BGM"
// finds "bgm".
DWORD run_command(std::string_view command, std::string& answer) {
  std::vector<std::string> words = split_command(command);
  if (words.empty()) return kMciUnrecognizedCommand;
  const std::string verb = lower_ascii(words[0]);
  static const char* const kVerbs[] = {"open", "close", "play", "pause", "resume", "stop", "seek", "status", "setaudio", "set"};
  if (std::find(std::begin(kVerbs), std::end(kVerbs), verb) == std::end(kVerbs)) return kMciUnrecognizedCommand;
  if (verb == "open") return open_device(words);
  if (words.size() < 2) return kMciMissingParameter;
  const std::string alias = lower_ascii(words[1]);
  // Each host stream is closed before the map is cleared, since erasing entries alone leaves the
  // streams open.
  if (verb == "close" && alias == "all") {
    for (auto& [name, device] : devices()) windows_host()->sound_close(device.stream);
    devices().clear();
    return kMciOk;
  }
  auto it = devices().find(alias);
  if (it == devices().end()) return kMciInvalidDeviceName;
  if (verb == "close") {
    windows_host()->sound_close(it->second.stream);
    devices().erase(it);
    return kMciOk;
  }
  return device_command(verb, words, it->second, answer);
}

}  // namespace

VXWIN_API DWORD timeGetTime() { return windows_host()->tick_ms(); }
// The period calls only check their argument, accepting 1..1000000 and returning 97 otherwise.
VXWIN_API UINT timeBeginPeriod(UINT period) { return period >= 1 && period <= 1000000 ? 0 : 97; }  // TIMERR_NOCANDO
VXWIN_API UINT timeEndPeriod(UINT period) { return period >= 1 && period <= 1000000 ? 0 : 97; }

// The timer's range of periods, 1 ms to 1,000 s; TIMERR_NOCANDO for a
// missing or short TIMECAPS.
VXWIN_API UINT timeGetDevCaps(UINT* caps, UINT size) {
  // Minimum and maximum period; a size smaller than both, or a failed write, returns 97.
  const UINT range[2] = {1, 1000000};
  if (size < sizeof range || !write_bytes(caps, range, sizeof range)) return 97;
  return 0;
}

// The sound module plays through one output device.
VXWIN_API UINT waveOutGetNumDevs() { return 1; }

VXWIN_API BOOL PlaySoundA(const char* name, void* module, DWORD flags) { return play_sound(name, flags); }
// Only the low byte of sndPlaySoundA's flags reaches play_sound.
VXWIN_API BOOL sndPlaySoundA(const char* name, UINT flags) { return play_sound(name, flags & 0xFF); }

// The answer is cut to answer_size - 1 bytes to leave room for the terminator; a null or zero-size
// buffer skips the copy. A failed copy returns kMciMissingParameter, otherwise the command's code.
VXWIN_API DWORD mciSendStringA(const char* command, char* answer, UINT answer_size, HWND callback) {
  std::optional<std::string> text = read_text(command);
  if (!text) return kMciUnrecognizedCommand;
  std::string result;
  DWORD code = run_command(*text, result);
  if (answer && answer_size > 0) {
    std::string cut = result.substr(0, answer_size - 1);
    if (!write_text(answer, cut, answer_size)) return kMciMissingParameter;
  }
  return code;
}

VXWIN_API BOOL mciGetErrorStringA(DWORD code, char* buffer, UINT size) {
  std::string text = code == kMciOk ? "The specified command was carried out."
                                    : "MCI error " + std::to_string(code) + ".";
  // Size 0 writes an empty cut; otherwise the text is cut to size - 1, e.g. size 8 turns "MCI
  // error 261." into "MCI err".
  return write_text(buffer, text.substr(0, size ? size - 1 : 0), size) ? kTrue : kFalse;
}
