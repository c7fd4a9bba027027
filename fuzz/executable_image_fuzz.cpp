// libFuzzer target: ELF size and stripping. A stripped copy is never longer
// than the file, and what is an executable stays one when stripped.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/executable_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string file(reinterpret_cast<const char*>(data), size);
  if (vx::platform::executable_image_size(file) > file.size()) __builtin_trap();
  const std::string stripped = vx::platform::strip_executable(file);
  if (stripped.size() > file.size()) __builtin_trap();
  if (vx::platform::is_executable(file) && !vx::platform::is_executable(stripped)) __builtin_trap();
  return 0;
}
