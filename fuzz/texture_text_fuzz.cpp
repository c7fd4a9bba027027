// libFuzzer target: any bytes as the text of a texture text (lead bytes at
// the end, lone trail bytes, line breaks of every kind): line count, bitmap
// size, clipping to the view and the drawn bitmap.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/library_shutdown.h"
#include "text/text_measure.h"
#include "text/texture_text.h"

// fontconfig is released at exit as the engine releases it; what it kept
// would otherwise be reported as a leak.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::atexit(vx::platform::release_shared_libraries);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int32_t x = in.ConsumeIntegral<int32_t>();
  const int32_t y = in.ConsumeIntegral<int32_t>();
  const std::string text = in.ConsumeRemainingBytesAsString().substr(0, 96);

  int32_t widest = 0;
  const int lines = vx::text::count_lines(text, widest);
  if (lines < 0 || widest < 0) __builtin_trap();
  vx::text::clip_to_view(vx::text::bitmap_size(16, 8, lines, widest, true), x, y, 640, 480);

  static vx::text::TextureText object("\xBA\xDA\xCC\xE5", 16, true, vx::text::kBold | vx::text::kUnderline);
  const vx::text::BitmapSize bitmap = object.bitmap_size_for(text);
  object.count_lines(text);
  object.draw_bitmap(text, bitmap);
  return 0;
}
