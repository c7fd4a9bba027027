// libFuzzer target: any bytes as the window-icon file: the entry choice and
// the decode of the chosen entry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codec/icon_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const int best = vx::codec::best_icon_entry(bytes);
  const std::optional<vx::codec::ArgbPixels> icon = vx::codec::decode_icon(bytes);
  if (icon && (best < 0 || icon->pixels.size() != static_cast<size_t>(icon->width) * icon->height)) __builtin_trap();
  return 0;
}
