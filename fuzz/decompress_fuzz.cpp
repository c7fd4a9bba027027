// libFuzzer target: the compressed block, with a valid magic put in front
// half of the time so the inflater itself is exercised.
#include <cstddef>
#include <cstdint>
#include <string>

#include "boot/bundle.h"
#include "format/compressed_block.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string input(reinterpret_cast<const char*>(data), size);
  vx::format::decompress(input);
  if (size > 0 && (data[0] & 1)) vx::format::decompress(std::string("\x0D\x0F\x3E\x03", 4) + input.substr(1));
  vx::boot::find_bundle_block(input);
  return 0;
}
