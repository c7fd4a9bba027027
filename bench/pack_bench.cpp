// Animation packs and maps through the real script functions.
//
//   pack_bench frames [N]   writes a pack of N (10000) 32x32 PNG frames, times
//                           loadvxpak and loadpic of every frame, and decoding
//                           the same images from memory (load_texture)
//   pack_bench map [L S]    writes a map of L (50) layers x S (1000) sprites,
//                           times C_加载地图数据 + 读入层数据 of every layer and
//                           reports peak memory
//
// Needs a display (run through bench/run_pack_bench.sh, which starts Xvfb).
#include <GL/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "boot/engine_lifetime.h"
#include "boot/script_library.h"
#include "engine/texture.h"
#include "pack/animation_pack.h"
#include "pack/map_data.h"
#include "textbase/encoding.h"
#include "platform/files.h"
#include "platform/game_window.h"
#include "codec/image_codec.h"
#include "script/lua_state.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ru_maxrss is the process's peak resident size, in KiB on Linux, and never falls, so a difference
// of two readings is how far the peak rose: zero if the map load stays below an earlier peak.
long peak_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A 32x32 opaque PNG whose red and green channels depend on i, so every frame has its own bytes;
// for i = 1 the first pixel is 0xFF250100 (red 37, green 1, blue 0).
std::string frame_image(int i) {
  std::vector<uint32_t> pixels(32 * 32);
  for (size_t p = 0; p < pixels.size(); ++p)
    pixels[p] = 0xFF000000u | static_cast<uint32_t>((i * 37 + p) & 0xFF) << 16 | static_cast<uint32_t>(i & 0xFF) << 8 | (p & 0xFF);
  return vx::codec::encode_png({pixels.data(), 32, 32}, false);
}

// The chunk is converted to GBK before it runs, so the script functions' Chinese names match the
// engine's. Any failure prints the message left on the stack and ends the process, so callers
// never see a failed chunk.
void run(lua_State* L, const std::string& utf8) {
  if (!vx::script::run_chunk(L, vx::textbase::gbk(utf8), "bench")) {
    std::fprintf(stderr, "script failed: %s\n", vx::textbase::gbk_to_utf8(lua_tostring(L, -1)).c_str());
    std::exit(1);
  }
}

int frames(lua_State* L, int count) {
  std::vector<vx::pack::AnimationFrame> frames;
  for (int i = 0; i < count; ++i) frames.push_back({frame_image(i), i, -i});
  // The process id keeps concurrent runs from sharing the file.
  const std::string path = "/tmp/vx_pack_bench_" + std::to_string(getpid()) + ".pak";
  vx::platform::write_native_file(path, *vx::pack::write_animation_pack(frames, "pw"));

  auto start = Clock::now();
  // Leaves the globals h, n, s and e behind; the loadpic loop below depends on them, so this call
  // must come first.
  run(L, "h, n, s, e = loadvxpak('" + path + "', 'pw')");
  const double index_time = seconds_since(start);

  // Decoding from memory and loadpic of every frame, three rounds each in
  // turn; the best round of each counts, so warm-up and a busy machine favour
  // neither side. Every texture is deleted again so video memory stays flat.
  auto decode_all = [&] {
    auto t = Clock::now();
    for (const vx::pack::AnimationFrame& f : frames) {
      GLuint name = vx::engine::load_texture(f.image, 0);
      glDeleteTextures(1, &name);
    }
    glFinish();
    return seconds_since(t);
  };
  // Declares glDeleteTextures through the FFI so the Lua loop can delete each texture just as
  // decode_all does in C. It must run before loadpic_all, which uses ffi and name.
  run(L, R"(
    ffi = require("ffi")
    ffi.cdef("void glDeleteTextures(int n, const unsigned *textures);")
    name = ffi.new("unsigned[1]"))");
  auto loadpic_all = [&] {
    auto t = Clock::now();
    run(L, R"(
      for i = 1, n do
        name[0] = loadpic(h, s[i], e[i], 0)
        ffi.C.glDeleteTextures(1, name)
      end)");
    glFinish();
    return seconds_since(t);
  };
  // Both start far above any real time so the first round always replaces them.
  double memory_time = 1e9, pack_time = 1e9;
  for (int round = 0; round < 3; ++round) {
    memory_time = std::min(memory_time, decode_all());
    pack_time = std::min(pack_time, loadpic_all());
  }
  // The file is removed only after every loadpic round, since each round reads from it.
  unlink(path.c_str());

  // Microseconds per frame: for example 0.5 s over 10000 frames gives 50 us, or 20000 frames/s.
  const double per_pack = pack_time / count * 1e6, per_memory = memory_time / count * 1e6;
  // The pack is built a second time just to report its size.
  std::printf("frames: %d PNG frames of 32x32 in a %.1f MB pack\n", count, vx::pack::write_animation_pack(frames, "pw")->size() / 1e6);
  std::printf("  loadvxpak (index of %d images)     %8.2f ms\n", count, index_time * 1e3);
  std::printf("  loadpic, every frame               %8.2f us/frame  %8.0f frames/s\n", per_pack, 1e6 / per_pack);
  std::printf("  decoding from memory (same images) %8.2f us/frame  %8.0f frames/s\n", per_memory, 1e6 / per_memory);
  std::printf("  loadpic / memory                   %8.2fx\n", per_pack / per_memory);
  return 0;
}

int map(lua_State* L, int layers, int sprites) {
  // data[l] holds layer l's sprites, at x = s * 32 and y = l * 16.5.
  std::vector<std::vector<vx::pack::MapSprite>> data(layers);
  for (int l = 0; l < layers; ++l)
    for (int s = 0; s < sprites; ++s)
      data[l].push_back({s * 32.0, l * 16.5, s % 2 == 0, s % 3 == 0, static_cast<double>(s % 5 + 1)});
  std::vector<std::pair<std::string, std::string>> materials;
  // Five materials named 0.png to 4.png, each a small PNG.
  for (int i = 0; i < 5; ++i) materials.emplace_back(std::to_string(i) + ".png", frame_image(i));
  const std::string path = "/tmp/vx_map_bench_" + std::to_string(getpid()) + ".map";
  const std::string bytes = vx::pack::write_map(materials, data);
  vx::platform::write_native_file(path, bytes);

  const long rss_before = peak_rss_kib();
  auto start = Clock::now();
  // Garbage is collected first, so held counts only what the layer tables keep, in KiB as
  // collectgarbage('count') reports it.
  run(L, "collectgarbage('collect') base = collectgarbage('count')\n"
         "n = C_加载地图数据('" + path + "')\nlayers = {}\n"
         "for i = 1, n do layers[i] = 读入层数据(i) end\n"
         "held = collectgarbage('count') - base");
  const double time = seconds_since(start);
  // Map data is cleared before the file is removed and before the peak is read again.
  run(L, "C_清理地图数据()");
  unlink(path.c_str());
  lua_getglobal(L, "held");
  const double lua_kib = lua_tonumber(L, -1);
  lua_pop(L, 1);

  std::printf("map: %d layers x %d sprites, 5 materials, %.1f MB file\n", layers, sprites, bytes.size() / 1e6);
  std::printf("  C_加载地图数据 + 读入层数据 of every layer  %8.2f ms\n", time * 1e3);
  std::printf("  Lua memory of the layer tables             %8.2f MB\n", lua_kib / 1024);
  // Both readings are KiB, so dividing by 1024 gives MB.
  std::printf("  peak RSS growth of the process             %8.2f MB\n", (peak_rss_kib() - rss_before) / 1024.0);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "frames";
  vx::boot::create_module_states();
  vx::platform::GameWindow window;
  if (window.create("bench", 64, 64, true, false, nullptr) != vx::platform::WindowFailure::none) {
    std::fprintf(stderr, "pack_bench: no OpenGL window (is DISPLAY set?)\n");
    return 0;  // benchmarks never fail CI
  }
  lua_State* L = vx::script::create_state();
  vx::boot::register_all_families(L);
  // Any mode other than map runs the frames benchmark. The optional counts come from atoi with no
  // range check.
  int rc = mode == "map" ? map(L, argc > 2 ? std::atoi(argv[2]) : 50, argc > 3 ? std::atoi(argv[3]) : 1000)
                         : frames(L, argc > 2 ? std::atoi(argv[2]) : 10000);
  vx::boot::destroy_module_states();  // closes L
  window.destroy();
  return rc;
}
