// libFuzzer target: any bytes as a particle file, and any text written as one
// and read back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "util/particle_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  vx::util::decode_particle(bytes);
  const std::string text = bytes.substr(0, bytes.find('\0'));  // a text ends at its first zero byte
  if (vx::util::decode_particle(vx::util::encode_particle(text)) != text) __builtin_trap();
  return 0;
}
