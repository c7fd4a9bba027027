// Sound benchmark: the mixer's CPU cost against decoding alone, and the
// memory of a long stream.
//
// 1. N streams (16 and 32) of the same 10-second file play at once; the
//    mixer renders 10 s of output as fast as it can. Its CPU time per second
//    of output is printed beside the floor measured in the same run: the
//    same N files decoded to interleaved floats with the library the
//    engine's streams decode them with (libvorbisfile for Ogg Vorbis,
//    libsndfile for the others), one after the other and interleaved chunk
//    by chunk as the mixer decodes them. Done for MP3, OGG Vorbis, FLAC and
//    WAV (stereo, 44100 Hz), and once more with an echo on every stream.
//    A third floor (+history) decodes the copies in turn, each into a ring
//    as large as the one a stream keeps its played samples in (for sample
//    and FFT data): the memory traffic of that history alone, which no
//    mixer that keeps it avoids. Every side runs kRounds times, in turns
//    whose order alternates; medians are printed, with the range of the
//    per-round ratios. A floor that did not decode every frame of every
//    file stops the benchmark. Ogg Vorbis decoded by libsndfile (the floor
//    this table used to take) is printed below it for comparison.
// 2. Output latency, measured on the engine's own device output (SDL; its
//    disk driver writing to /dev/null in real time unless SDL_AUDIODRIVER
//    names another): the time from play() to the end of the callback that
//    first renders the stream's sound, over many plays at random moments;
//    and whether callbacks fit their period: render times of every callback
//    while 32 MP3 streams start and play, against the buffer's period.
// 3. Memory held by one stream of a 5-minute MP3, after it has played a
//    while: the heap, and the resident memory (which also counts the ring of
//    decoded frames, mapped outside the heap).
//
// Usage: sound_bench [TEMP_DIR]   (use a Release or RelWithDebInfo build)
#include <malloc.h>
#include <sys/stat.h>
#include <sndfile.h>
#include <time.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio_output.h"
#include "sound/mixer.h"
#include "sound/sound_system.h"
#include "sound/ring_memory.h"
#include "sound/sound_values.h"
#include "sound/stream.h"

namespace {

constexpr int kRate = 44100;
constexpr int kSeconds = 10;
constexpr int kRounds = 3;
constexpr int kChunk = vx::sound::Stream::kChunkFrames;  // frames per read, as the streams read them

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

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "the decoding floor failed: %s\n", what.c_str());
  std::exit(1);
}

// One open file decoding to interleaved stereo floats a chunk at a time.
class FloorDecoder {
 public:
  virtual ~FloorDecoder() = default;
  virtual long read(float* out, int frames) = 0;  // frames decoded, 0 at the end
};

// libsndfile reading the file through stdio, as the engine's decoder gives
// it the bytes (libsndfile's own file reading makes a system call for each
// of the MP3 decoder's small reads).
class SndfileFloor : public FloorDecoder {
 public:
  explicit SndfileFloor(const std::string& path) : stdio_(std::fopen(path.c_str(), "rb")) {
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void* f) -> sf_count_t {
      struct stat st{};
      return fstat(fileno(static_cast<FILE*>(f)), &st) == 0 ? st.st_size : -1;
    };
    io.seek = [](sf_count_t offset, int whence, void* f) -> sf_count_t {
      return fseeko(static_cast<FILE*>(f), offset, whence) == 0 ? ftello(static_cast<FILE*>(f)) : -1;
    };
    io.read = [](void* out, sf_count_t count, void* f) -> sf_count_t {
      return static_cast<sf_count_t>(std::fread(out, 1, static_cast<size_t>(count), static_cast<FILE*>(f)));
    };
    io.write = [](const void*, sf_count_t, void*) -> sf_count_t { return 0; };
    io.tell = [](void* f) -> sf_count_t { return ftello(static_cast<FILE*>(f)); };
    SF_INFO info{};
    file_ = stdio_ ? sf_open_virtual(&io, SFM_READ, &info, stdio_) : nullptr;
    if (!file_ || info.channels != 2) fail(path);
  }
  ~SndfileFloor() override {
    sf_close(file_);
    std::fclose(stdio_);
  }
  long read(float* out, int frames) override { return static_cast<long>(sf_readf_float(file_, out, frames)); }

 private:
  FILE* stdio_;
  SNDFILE* file_ = nullptr;
};

// As the engine's Vorbis codec reads: ov_read_float, then the channels
// interleaved into the caller's buffer.
class VorbisFloor : public FloorDecoder {
 public:
  explicit VorbisFloor(const std::string& path) {
    if (ov_fopen(path.c_str(), &file_) != 0) fail(path);
  }
  ~VorbisFloor() override { ov_clear(&file_); }
  long read(float* out, int frames) override {
    long done = 0;
    while (done < frames) {
      float** pcm = nullptr;
      int link = 0;
      const long got = ov_read_float(&file_, &pcm, frames - static_cast<int>(done), &link);
      if (got <= 0) break;
      for (long i = 0; i < got; ++i) {
        out[2 * (done + i)] = pcm[0][i];
        out[2 * (done + i) + 1] = pcm[1][i];
      }
      done += got;
    }
    return done;
  }

 private:
  OggVorbis_File file_{};
};

using FloorOpener = std::function<std::unique_ptr<FloorDecoder>(const std::string&)>;

enum class FloorKind {
  one_after_another,
  interleaved,  // all copies a chunk at a time in turn
  into_history,  // interleaved, each copy into its own ring the size of a stream's
};

// CPU seconds to decode the file `count` times through: one copy after the
// other; or all copies a chunk at a time in turn, as a mixer must, with
// every decoder's state competing for the caches; or that, with each copy
// decoding into a ring as large as a stream keeps for its history of played
// samples, in memory taken as the streams take it (what keeping that
// history costs in memory traffic). Stops the benchmark when any copy
// yields other than `frames` frames.
double decode_floor(const FloorOpener& open, const std::string& path, int count, FloorKind kind, long frames) {
  constexpr int kRingFrames = vx::sound::Stream::kRingFrames;
  const bool interleaved = kind != FloorKind::one_after_another;
  std::vector<float> chunk(2 * kChunk);
  double start = cpu_seconds();
  std::vector<std::unique_ptr<FloorDecoder>> files;
  vx::sound::RingMemory ring_memory;
  std::vector<std::unique_ptr<vx::sound::RingMemory::Slot>> rings;
  std::vector<long> decoded;
  for (int n = 0; n < (interleaved ? 1 : count); ++n) {
    for (int k = 0; k < (interleaved ? count : 1); ++k) {
      files.push_back(open(path));
      if (kind == FloorKind::into_history)
        rings.push_back(ring_memory.take(2 * (kRingFrames + 1)));
    }
    decoded.assign(files.size(), 0);
    for (bool more = true; more;) {
      more = false;
      for (size_t k = 0; k < files.size(); ++k) {
        float* out = chunk.data();
        int want = kChunk;
        if (kind == FloorKind::into_history) {
          const int at = static_cast<int>(decoded[k] % kRingFrames);
          out = rings[k]->data() + 2 * at;
          want = std::min(kChunk, kRingFrames - at);
        }
        const long got = files[k]->read(out, want);
        decoded[k] += got;
        more |= got > 0;
      }
    }
    for (long d : decoded)
      if (d != frames) fail(path + ": " + std::to_string(d) + " of " + std::to_string(frames) + " frames");
    files.clear();
    rings.clear();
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
    if (h == 0 || (echo && mixer.set_fx(h, vx::sound::kFxEcho, 0) == 0) || !mixer.play(h, false)) fail(path + ": no stream");
    handles.push_back(h);
  }
  std::vector<float> out(2 * vx::sound::SoundSystem::kBufferFrames);
  for (int done = 0; done < kSeconds * kRate; done += vx::sound::SoundSystem::kBufferFrames)
    mixer.render(out.data(), vx::sound::SoundSystem::kBufferFrames);
  for (uint32_t h : handles) {
    if (mixer.state(h) != vx::sound::ChannelState::stopped || mixer.position(h) != mixer.length(h))
      fail(path + ": a stream did not play to its end");
    mixer.free_stream(h);
  }
  return cpu_seconds() - start;
}

size_t heap_in_use() { return mallinfo2().uordblks; }

size_t resident_bytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

double now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + t.tv_nsec * 1e-6;
}

double percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

// The engine's device output pulling from a mixer, with every callback's
// render time recorded and the end of the first callback that produced
// sound after arm() was called.
class TimedOutput {
 public:
  TimedOutput() : mixer_(kRate) {
    output_ = vx::platform::open_device_output(kRate, kFrames, [this](float* stereo, int frames) {
      double start = now_ms();
      mixer_.render(stereo, frames);
      double end = now_ms();
      std::lock_guard<std::mutex> lock(lock_);
      renders_.push_back(end - start);
      if (armed_ && std::any_of(stereo, stereo + 2 * frames, [](float v) { return v != 0.0f; })) {
        armed_ = false;
        heard_at_ = end;
      }
    });
  }
  bool open() const { return output_ != nullptr; }
  vx::sound::Mixer& mixer() { return mixer_; }

  void arm() {
    std::lock_guard<std::mutex> lock(lock_);
    armed_ = true;
    heard_at_ = 0;
  }
  // When the armed sound was first rendered (0 while it was not).
  double heard_at() {
    std::lock_guard<std::mutex> lock(lock_);
    return heard_at_;
  }
  std::vector<double> take_renders() {
    std::lock_guard<std::mutex> lock(lock_);
    return std::exchange(renders_, {});
  }

  static constexpr int kFrames = vx::sound::SoundSystem::kBufferFrames;

 private:
  vx::sound::Mixer mixer_;
  std::mutex lock_;
  std::vector<double> renders_;
  bool armed_ = false;
  double heard_at_ = 0;
  std::unique_ptr<vx::platform::AudioOutput> output_;  // last: stops before the rest goes
};

void measure_latency(const std::string& dir) {
  setenv("SDL_AUDIODRIVER", "disk", 0);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
  std::string beep = dir + "/beep.wav";
  write_file(beep, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.5);
  std::string music = dir + "/music.mp3";
  write_file(music, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 10);

  TimedOutput out;
  if (!out.open()) {
    std::printf("\nOutput latency: no audio device could be opened\n");
    return;
  }
  const double period = 1000.0 * TimedOutput::kFrames / kRate;
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> pause(0.0, period);
  std::vector<double> latency;
  for (int trial = 0; trial < 60; ++trial) {
    uint32_t h = out.mixer().create_stream_file(beep);
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(pause(rng)));
    out.arm();
    double played = now_ms();
    out.mixer().play(h, false);
    while (out.heard_at() == 0 && now_ms() - played < 1000) std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (out.heard_at() == 0) {
      std::printf("\nOutput latency: a played stream was never rendered\n");
      std::exit(1);
    }
    latency.push_back(out.heard_at() - played);
    out.mixer().free_stream(h);
  }
  std::printf("\nOutput latency: %d-frame buffer (%.1f ms period); play() to the end of the callback that first "
              "renders the sound, %zu plays at random moments: median %.1f ms, p99 %.1f ms, max %.1f ms\n",
              TimedOutput::kFrames, period, latency.size(), percentile(latency, 0.5), percentile(latency, 0.99),
              percentile(latency, 1.0));

  // 32 MP3 streams started at once, then 5 s of playing: every callback's render time.
  out.take_renders();
  std::vector<uint32_t> handles;
  for (int i = 0; i < 32; ++i) handles.push_back(out.mixer().create_stream_file(music));
  for (uint32_t h : handles) out.mixer().play(h, false);
  std::this_thread::sleep_for(std::chrono::seconds(5));
  std::vector<double> renders = out.take_renders();
  for (uint32_t h : handles) out.mixer().free_stream(h);
  const size_t late = static_cast<size_t>(std::count_if(renders.begin(), renders.end(), [&](double r) { return r > period; }));
  std::printf("Callbacks with 32 MP3 streams (started at once, 5 s): %zu callbacks, render median %.2f ms, p99 %.2f ms, "
              "max %.2f ms of a %.1f ms period; %zu longer than the period%s\n",
              renders.size(), percentile(renders, 0.5), percentile(renders, 0.99), percentile(renders, 1.0), period, late,
              late ? "  <-- DOES NOT FIT" : "");
  unlink(beep.c_str());
  unlink(music.c_str());
}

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

  std::printf("Mixing N streams of a 10 s stereo 44100 Hz file; ms of CPU per second of output, medians of %d rounds\n",
              kRounds);
  std::printf("%-6s %3s %13s %12s %12s %12s %12s %12s %-24s %s\n", "format", "N", "floor", "decode only", "interleaved",
              "+history", "mixer", "mixer+echo", "mixer/decode (range)", "mixer/+history");
  const FloorOpener sndfile = [](const std::string& p) { return std::make_unique<SndfileFloor>(p); };
  const FloorOpener vorbisfile = [](const std::string& p) { return std::make_unique<VorbisFloor>(p); };
  for (const Format& f : formats) {
    std::string path = dir + "/music." + f.name;
    write_file(path, f.format, kSeconds);
    const bool vorbis = f.format == (SF_FORMAT_OGG | SF_FORMAT_VORBIS);
    const FloorOpener& library = vorbis ? vorbisfile : sndfile;
    const long frames = static_cast<long>(kSeconds) * kRate;
    for (int count : {16, 32}) {
      enum Side { kFloor, kInterleaved, kHistory, kMixer, kEcho, kSndfileOgg };
      std::vector<std::function<double()>> sides = {
          [&] { return decode_floor(library, path, count, FloorKind::one_after_another, frames); },
          [&] { return decode_floor(library, path, count, FloorKind::interleaved, frames); },
          [&] { return decode_floor(library, path, count, FloorKind::into_history, frames); },
          [&] { return mix(path, count, false); },
          [&] { return mix(path, count, true); },
      };
      if (vorbis) sides.push_back([&] { return decode_floor(sndfile, path, count, FloorKind::one_after_another, frames); });
      std::vector<std::vector<double>> ms(sides.size());
      for (int round = 0; round < kRounds; ++round) {
        for (size_t k = 0; k < sides.size(); ++k) {
          const size_t side = round % 2 ? sides.size() - 1 - k : k;
          ms[side].push_back(sides[side]() * 1000 / kSeconds);
        }
      }
      auto median = [&](Side side) { return percentile(ms[side], 0.5); };
      std::vector<double> ratios;
      for (int round = 0; round < kRounds; ++round) ratios.push_back(ms[kMixer][round] / ms[kFloor][round]);
      char range[64];
      std::snprintf(range, sizeof range, "%.2fx (%.2f-%.2f)", percentile(ratios, 0.5), percentile(ratios, 0.0),
                    percentile(ratios, 1.0));
      std::printf("%-6s %3d %13s %12.1f %12.1f %12.1f %12.1f %12.1f %-24s %.2fx\n", f.name, count,
                  vorbis ? "libvorbisfile" : "libsndfile", median(kFloor), median(kInterleaved), median(kHistory),
                  median(kMixer), median(kEcho), range, median(kMixer) / median(kHistory));
      if (vorbis)
        std::printf("%-6s %3d %13s %12.1f %51s %.2fx\n", f.name, count, "libsndfile", median(kSndfileOgg), "",
                    median(kMixer) / median(kSndfileOgg));
    }
    unlink(path.c_str());
  }

  measure_latency(dir);

  std::string song = dir + "/song.mp3";
  write_file(song, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 300);
  {
    vx::sound::Mixer mixer(kRate);
    std::vector<float> out(2 * 1024);
    mixer.render(out.data(), 1024);  // the output's own first-use costs out of the way
    const size_t heap_before = heap_in_use();
    const size_t resident_before = resident_bytes();
    uint32_t h = mixer.create_stream_file(song);
    mixer.play(h, false);
    for (int i = 0; i < 30 * kRate / 1024; ++i) mixer.render(out.data(), 1024);  // 30 s in
    mixer.set_position(h, mixer.seconds_to_bytes(h, 250.0));
    for (int i = 0; i < 10; ++i) mixer.render(out.data(), 1024);
    const double heap = static_cast<double>(heap_in_use() - heap_before);
    const double resident = static_cast<double>(resident_bytes()) - static_cast<double>(resident_before);
    struct stat st{};
    stat(song.c_str(), &st);
    std::printf("Memory held by a stream of a 5-minute MP3 (%.1f MB file), played and seeked: heap %.2f MB, "
                "resident memory grown by %.2f MB\n",
                st.st_size / 1e6, heap / 1e6, resident / 1e6);
  }
  unlink(song.c_str());
  rmdir(dir.c_str());
  return 0;
}
