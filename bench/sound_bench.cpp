// Sound benchmark: the mixer's CPU cost against decoding alone, and the
// memory of a long stream.
//
// 1. N streams (16 and 32) of the same 10-second file play at once; the
//    mixer renders 10 s of output as fast as it can. Its CPU time per second
//    of output is printed beside the floor measured in the same run: the
//    same N files decoded with libsndfile alone, one after the other and
//    interleaved chunk by chunk as the mixer decodes them. Done for MP3, OGG Vorbis,
//    FLAC and WAV (stereo, 44100 Hz), and once more with an echo on every
//    stream.
// 2. Output latency: the device buffer.
// 3. Heap held by one stream of a 5-minute MP3, after it has played a while.
//
// Usage: sound_bench [TEMP_DIR]   (use a Release or RelWithDebInfo build)
#include <malloc.h>
#include <sys/stat.h>
#include <sndfile.h>
#include <time.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "sound/mixer.h"
#include "sound/sound_system.h"
#include "sound/sound_values.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 10;

double cpu_seconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

void write_file(const std::string& path, int format, double seconds) {
  SF_INFO info{};
  info.samplerate = kRate;
  info.channels = 2;
  info.format = format;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), sf_strerror(nullptr));
    std::exit(1);
  }
  std::vector<float> block(2 * 4096);
  const long frames = static_cast<long>(seconds * kRate);
  for (long done = 0; done < frames; done += 4096) {
    for (int i = 0; i < 4096; ++i) {
      double t = static_cast<double>(done + i) / kRate;
      block[2 * i] = static_cast<float>(0.3 * std::sin(2 * M_PI * 440 * t) + 0.1 * std::sin(2 * M_PI * 3100 * t));
      block[2 * i + 1] = static_cast<float>(0.3 * std::sin(2 * M_PI * 660 * t));
    }
    sf_writef_float(f, block.data(), std::min<long>(4096, frames - done));
  }
  sf_close(f);
}

// CPU seconds to decode the file `count` times through with libsndfile:
// one copy after the other, or all copies a chunk at a time in turn (as a
// mixer must, with every decoder's state competing for the caches).
double decode_floor(const std::string& path, int count, bool interleaved) {
  std::vector<float> chunk(2 * 1024);
  double start = cpu_seconds();
  std::vector<SNDFILE*> files;
  for (int n = 0; n < (interleaved ? 1 : count); ++n) {
    for (int k = 0; k < (interleaved ? count : 1); ++k) {
      SF_INFO info{};
      files.push_back(sf_open(path.c_str(), SFM_READ, &info));
    }
    for (bool more = true; more;) {
      more = false;
      for (SNDFILE* f : files) more |= sf_readf_float(f, chunk.data(), 1024) > 0;
    }
    for (SNDFILE* f : files) sf_close(f);
    files.clear();
  }
  return cpu_seconds() - start;
}

// CPU seconds for the mixer to render the file's length with `count` streams of it.
double mix(const std::string& path, int count, bool echo) {
  vx::sound::Mixer mixer(kRate);
  std::vector<uint32_t> handles;
  double start = cpu_seconds();
  for (int n = 0; n < count; ++n) {
    uint32_t h = mixer.create_stream_file(path);
    if (echo) mixer.set_fx(h, vx::sound::kFxEcho, 0);
    mixer.play(h, false);
    handles.push_back(h);
  }
  std::vector<float> out(2 * vx::sound::SoundSystem::kBufferFrames);
  for (int done = 0; done < kSeconds * kRate; done += vx::sound::SoundSystem::kBufferFrames)
    mixer.render(out.data(), vx::sound::SoundSystem::kBufferFrames);
  for (uint32_t h : handles) mixer.free_stream(h);
  return cpu_seconds() - start;
}

size_t heap_in_use() { return mallinfo2().uordblks; }

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "/tmp";
  dir += "/vx_sound_bench_" + std::to_string(getpid());
  if (mkdir(dir.c_str(), 0700) != 0) return 1;

  struct Format {
    const char* name;
    int format;
  };
  const Format formats[] = {
      {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
      {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
      {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
  };

  std::printf("Mixing N streams of a 10 s stereo 44100 Hz file; ms of CPU per second of output\n");
  std::printf("%-6s %3s %12s %12s %12s %12s %10s\n", "format", "N", "decode only", "interleaved", "mixer",
              "mixer+echo", "mixer/decode");
  for (const Format& f : formats) {
    std::string path = dir + "/music." + f.name;
    write_file(path, f.format, kSeconds);
    for (int count : {16, 32}) {
      double floor = decode_floor(path, count, false) * 1000 / kSeconds;
      double interleaved = decode_floor(path, count, true) * 1000 / kSeconds;
      double mixed = mix(path, count, false) * 1000 / kSeconds;
      double echoed = mix(path, count, true) * 1000 / kSeconds;
      std::printf("%-6s %3d %12.1f %12.1f %12.1f %12.1f %11.1fx\n", f.name, count, floor, interleaved, mixed, echoed,
                  mixed / floor);
    }
    unlink(path.c_str());
  }

  std::printf("\nOutput latency (device buffer): %d frames = %.1f ms at %d Hz\n", vx::sound::SoundSystem::kBufferFrames,
              1000.0 * vx::sound::SoundSystem::kBufferFrames / kRate, kRate);

  std::string song = dir + "/song.mp3";
  write_file(song, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 300);
  {
    vx::sound::Mixer mixer(kRate);
    std::vector<float> out(2 * 1024);
    size_t before = heap_in_use();
    uint32_t h = mixer.create_stream_file(song);
    mixer.play(h, false);
    for (int i = 0; i < 30 * kRate / 1024; ++i) mixer.render(out.data(), 1024);  // 30 s in
    mixer.set_position(h, mixer.seconds_to_bytes(h, 250.0));
    for (int i = 0; i < 10; ++i) mixer.render(out.data(), 1024);
    size_t held = heap_in_use() - before;
    struct stat st{};
    stat(song.c_str(), &st);
    std::printf("Heap held by a stream of a 5-minute MP3 (%.1f MB file), played and seeked: %.2f MB\n",
                st.st_size / 1e6, held / 1e6);
  }
  unlink(song.c_str());
  rmdir(dir.c_str());
  return 0;
}
