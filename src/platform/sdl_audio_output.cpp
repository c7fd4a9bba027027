// The system's audio device through SDL, in 32-bit float stereo; SDL converts
// to whatever the hardware takes.
#include <SDL.h>

#include <cstdio>

#include "platform/audio_output.h"
#include "platform/shared_library.h"

namespace vx::platform {
namespace {

void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

// SDL tries its drivers in turn; where no sound card exists libasound
// prints each failure (nine lines) before SDL moves on to the next driver.
// libasound's error handler is process-wide and SDL opens the same library,
// so a silent handler set here keeps the fallback quiet; SDL still reports
// a failure of its own. The library stays open: the handler is kept in it.
void silence_alsa_errors() {
  static bool done = false;
  if (done) return;
  done = true;
  void* alsa = open_shared_library("libasound.so.2");
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  if (auto set = reinterpret_cast<int (*)(Handler)>(shared_library_symbol(alsa, "snd_lib_error_set_handler")))
    set(ignore_alsa_error);
}

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput(int buffer_frames, AudioRender render) : buffer_frames_(buffer_frames), render_(std::move(render)) {}

  ~SdlAudioOutput() override {
    if (device_) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool open(int rate) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(buffer_frames_);
    want.callback = &SdlAudioOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
      std::fprintf(stderr, "SOUND: no audio device: %s\n", SDL_GetError());
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

 private:
  static void callback(void* user, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    self->render_(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
  }

  int buffer_frames_;
  AudioRender render_;
  SDL_AudioDeviceID device_ = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> open_device_output(int rate, int buffer_frames, AudioRender render) {
  silence_alsa_errors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "SOUND: no audio: %s\n", SDL_GetError());
    return nullptr;
  }
  auto output = std::make_unique<SdlAudioOutput>(buffer_frames, std::move(render));
  if (!output->open(rate)) return nullptr;
  return output;
}

}  // namespace vx::platform
