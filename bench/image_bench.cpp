// Helper of bench/image_bench.py.
//   image_bench make DIR    writes DIR/big.png (RGBA), big.jpg, big.bmp (24 bits) and
//                           big.tga (32 bits), 2048 x 2048
//   image_bench floor DIR   bare libspng / TurboJPEG decodes of those files, and our decode
//                           into the texture layout (ms, median of 15)
//   image_bench edit DIR    bitmap operations on the PNG (ms, median)
//   image_bench headers     BMP and TGA files through the texture loader and the
//                           codecs' header reader, each kind on the path it takes
//                           (pixel copy or decode): ns per call for 64 x 64 files,
//                           ms per load for 2048 x 2048 ones (median of 7 batches)
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/texture_image.h"
#include "image/bitmap.h"
#include "platform/files.h"
#include "codec/image_codec.h"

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


// Bare decodes (the floor) and our decode into the texture layout, taken
// in turns so that both see the same load; median of 15 each.
int codec_floor(const std::string& dir) {
  const std::string png = vx::platform::read_native_file(dir + "/big.png").value_or("");
  const std::string jpg = vx::platform::read_native_file(dir + "/big.jpg").value_or("");
  std::vector<uint8_t> out(static_cast<size_t>(kSide) * kSide * 4);
  bool decoded = true;
  auto bare_png = [&] {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    decoded &= spng_decode_image(ctx, out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) == 0;
    spng_ctx_free(ctx);
  };
  auto bare_jpg = [&] {
    tjhandle h = tjInitDecompress();
    decoded &= tjDecompress2(h, reinterpret_cast<const unsigned char*>(jpg.data()), jpg.size(), out.data(), kSide, 0,
                             kSide, TJPF_RGB, 0) == 0;
    tjDestroy(h);
  };
  auto ours = [&](const std::string& file) {
    return [&decoded, &bytes = file] { decoded &= vx::engine::texture_image(bytes, 0).has_value(); };
  };
  std::vector<double> times[4];
  for (int i = 0; i < 15; ++i) {
    times[0].push_back(median_ms(1, bare_png));
    times[1].push_back(median_ms(1, ours(png)));
    times[2].push_back(median_ms(1, bare_jpg));
    times[3].push_back(median_ms(1, ours(jpg)));
  }
  if (!decoded) {
    std::fprintf(stderr, "image_bench floor: a decode failed\n");
    return 1;
  }
  double median[4];
  for (int k = 0; k < 4; ++k) {
    std::sort(times[k].begin(), times[k].end());
    median[k] = times[k][times[k].size() / 2];
  }
  std::printf("png %.2f %.2f\njpg %.2f %.2f\n", median[0], median[1], median[2], median[3]);
  return 0;
}

// A TGA of `type` (2 uncompressed, 10 run-length) at 24 or 32 bits; the
// run-length data repeats each pixel twice.
std::string tga(const std::vector<uint32_t>& pixels, int side, int type, int bits) {
  std::string s(18, '\0');
  s[2] = static_cast<char>(type);
  s[12] = static_cast<char>(side), s[13] = static_cast<char>(side >> 8);
  s[14] = static_cast<char>(side), s[15] = static_cast<char>(side >> 8);
  s[16] = static_cast<char>(bits);
  const size_t bytes = bits / 8;
  for (size_t i = 0; i < pixels.size(); i += type == 10 ? 2 : 1) {
    if (type == 10) s += '\x81';
    s.append(reinterpret_cast<const char*>(&pixels[i]), bytes);
  }
  return s;
}

// An 8-bit palette BMP (grey ramp) of the given side.
std::string bmp8(int side) {
  std::string s = vx::codec::bmp_header(side, side, 8);
  s[10] = static_cast<char>((54 + 1024) & 0xFF), s[11] = static_cast<char>((54 + 1024) >> 8);
  for (int i = 0; i < 256; ++i) s += std::string{static_cast<char>(i), static_cast<char>(i), static_cast<char>(i), 0};
  for (size_t i = 0; i < vx::codec::bmp_row_bytes(side, 8) * side; ++i) s += static_cast<char>(i * 7);
  return s;
}

int make(const std::string& dir) {
  const std::vector<uint32_t> pixels = test_image();
  const vx::codec::ArgbView view{pixels.data(), kSide, kSide};
  return vx::platform::write_native_file(dir + "/big.png", vx::codec::encode_png(view, true)) &&
                 vx::platform::write_native_file(dir + "/big.jpg", vx::codec::encode_jpeg(view, 90)) &&
                 vx::platform::write_native_file(dir + "/big.bmp", vx::codec::encode_bmp(view, 24)) &&
                 vx::platform::write_native_file(dir + "/big.tga", tga(pixels, kSide, 2, 32))
             ? 0
             : 1;
}

int headers() {
  struct File {
    std::string name;
    std::string bytes;
    int calls;
  };
  std::vector<File> files;
  for (int side : {64, kSide}) {
    std::vector<uint32_t> pixels = test_image();
    if (side != kSide) pixels.resize(static_cast<size_t>(side) * side);
    const vx::codec::ArgbView view{pixels.data(), side, side};
    const std::string size = side == kSide ? "_2048" : "_64";
    const int calls = side == kSide ? 1 : 2000;
    files.push_back({"bmp24_copy" + size, vx::codec::encode_bmp(view, 24), calls});
    files.push_back({"bmp32_copy" + size, vx::codec::encode_bmp(view, 32), calls});
    files.push_back({"tga32_copy" + size, tga(pixels, side, 2, 32), calls});
    if (side == kSide) continue;
    files.push_back({"bmp8_decode" + size, bmp8(side), calls});
    files.push_back({"tga24_rle_decode" + size, tga(pixels, side, 10, 24), calls});
  }
  // Each round times every kind once, in turn; medians of 7 rounds.
  std::vector<std::vector<double>> load(files.size()), info(files.size());
  for (int round = 0; round < 7; ++round)
    for (size_t i = 0; i < files.size(); ++i) {
      const File& f = files[i];
      load[i].push_back(median_ms(1, [&] {
        for (int c = 0; c < f.calls; ++c)
          if (!vx::engine::texture_image(f.bytes, 0)) std::abort();
      }) / f.calls);
      info[i].push_back(median_ms(1, [&] {
        for (int c = 0; c < f.calls * 10; ++c)
          if (!vx::codec::read_image_info(f.bytes)) std::abort();
      }) / (f.calls * 10));
    }
  for (size_t i = 0; i < files.size(); ++i) {
    std::sort(load[i].begin(), load[i].end());
    std::sort(info[i].begin(), info[i].end());
    if (files[i].calls == 1)
      std::printf("%s load_ms %.3f info_ns %.1f\n", files[i].name.c_str(), load[i][3], info[i][3] * 1e6);
    else
      std::printf("%s load_ns %.1f info_ns %.1f\n", files[i].name.c_str(), load[i][3] * 1e6, info[i][3] * 1e6);
  }
  return 0;
}

int edit(const std::string& dir) {
  vx::image::Bitmap source;
  if (!source.load(vx::platform::read_native_file(dir + "/big.png").value_or(""), true)) return 1;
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
  if (argc == 2 && std::string(argv[1]) == "headers") return headers();
  if (argc != 3) {
    std::fprintf(stderr, "usage: image_bench make|floor|edit DIR | image_bench headers\n");
    return 2;
  }
  const std::string command = argv[1], dir = argv[2];
  if (command == "make") return make(dir);
  if (command == "floor") return codec_floor(dir);
  if (command == "edit") return edit(dir);
  return 2;
}
