// libFuzzer target: the table of files a single-file game carries, found in
// any bytes; every entry it lists lies inside those bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "boot/bundled_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  for (const vx::platform::BundledFile& entry : vx::boot::find_bundled_files(file)) {
    if (entry.offset > file.size() || entry.size > file.size() - entry.offset) __builtin_trap();
  }
  return 0;
}
