// Helper of bench/image_bench.py.
//   image_bench make DIR    writes DIR/big.png (RGBA) and DIR/big.jpg, 2048 x 2048
//   image_bench floor DIR   bare libspng / TurboJPEG decodes of those files, and our decode
//                           into the texture layout (ms, best of 15)
//   image_bench edit DIR    bitmap operations on the PNG (ms, median)
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/texture_image.h"
#include "image/bitmap.h"
#include "platform/files.h"
#include "platform/image_codec.h"

namespace {

constexpr int kSide = 2048;

double median_ms(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// A photo-like image: smooth colour fields, detail and some noise, with a
// soft alpha edge.
std::vector<uint32_t> test_image() {
  std::vector<uint32_t> pixels(static_cast<size_t>(kSide) * kSide);
  uint32_t seed = 12345;
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      seed = seed * 1103515245 + 12345;
      const int noise = static_cast<int>(seed >> 27);
      const int r = static_cast<int>(127 + 100 * std::sin(x / 97.0) + noise) & 0xFF;
      const int g = static_cast<int>(127 + 100 * std::cos(y / 61.0) + noise) & 0xFF;
      const int b = static_cast<int>(127 + 100 * std::sin((x + y) / 43.0)) & 0xFF;
      const int a = std::clamp(static_cast<int>(std::hypot(x - kSide / 2, y - kSide / 2)) - 700, 0, 255);
      pixels[static_cast<size_t>(y) * kSide + x] = static_cast<uint32_t>((255 - a) << 24 | r << 16 | g << 8 | b);
    }
  return pixels;
}

int make(const std::string& dir) {
  const std::vector<uint32_t> pixels = test_image();
  const vx::ArgbView view{pixels.data(), kSide, kSide};
  return vx::write_native_file(dir + "/big.png", vx::encode_png(view, true)) &&
                 vx::write_native_file(dir + "/big.jpg", vx::encode_jpeg(view, 90))
             ? 0
             : 1;
}

// Bare decodes (the floor) and our decode into the texture layout, taken
// in turns so that both see the same load; best of 15 each.
int codec_floor(const std::string& dir) {
  const std::string png = vx::read_native_file(dir + "/big.png").value_or("");
  const std::string jpg = vx::read_native_file(dir + "/big.jpg").value_or("");
  std::vector<uint8_t> out(static_cast<size_t>(kSide) * kSide * 4);
  auto bare_png = [&] {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    spng_ctx_free(ctx);
  };
  auto bare_jpg = [&] {
    tjhandle h = tjInitDecompress();
    tjDecompress2(h, reinterpret_cast<const unsigned char*>(jpg.data()), jpg.size(), out.data(), kSide, 0, kSide,
                  TJPF_RGB, 0);
    tjDestroy(h);
  };
  double best[4] = {1e9, 1e9, 1e9, 1e9};
  for (int i = 0; i < 15; ++i) {
    best[0] = std::min(best[0], median_ms(1, bare_png));
    best[1] = std::min(best[1], median_ms(1, [&] { vx::engine::texture_image(png, 0); }));
    best[2] = std::min(best[2], median_ms(1, bare_jpg));
    best[3] = std::min(best[3], median_ms(1, [&] { vx::engine::texture_image(jpg, 0); }));
  }
  std::printf("png %.2f %.2f\njpg %.2f %.2f\n", best[0], best[1], best[2], best[3]);
  return 0;
}

int edit(const std::string& dir) {
  vx::image::Bitmap source;
  if (!source.load(vx::read_native_file(dir + "/big.png").value_or(""), true)) return 1;
  auto timed = [&](const char* what, int runs, const std::function<void(vx::image::Bitmap&)>& op) {
    std::printf("%s %.1f\n", what, median_ms(runs, [&] {
                  vx::image::Bitmap b = source;
                  op(b);
                }));
  };
  timed("copy", 5, [](vx::image::Bitmap&) {});
  timed("box_blur_1_pass", 3, [](vx::image::Bitmap& b) { b.box_blur(1, false, 0); });
  timed("box_blur_diagonals", 3, [](vx::image::Bitmap& b) { b.box_blur(3, true, 0); });
  timed("gaussian_r5", 3, [](vx::image::Bitmap& b) { b.blur_effect(5.0f, false); });
  timed("gaussian_r20", 3, [](vx::image::Bitmap& b) { b.blur_effect(20.0f, true); });
  timed("scale_to_1024", 3, [](vx::image::Bitmap& b) { b.scale(1024, 1024); });
  timed("scale_to_3000", 3, [](vx::image::Bitmap& b) { b.scale(3000, 3000); });
  timed("grey", 5, [](vx::image::Bitmap& b) { b.grey(); });
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: image_bench make|floor|edit DIR\n");
    return 2;
  }
  const std::string command = argv[1], dir = argv[2];
  if (command == "make") return make(dir);
  if (command == "floor") return codec_floor(dir);
  if (command == "edit") return edit(dir);
  return 2;
}
