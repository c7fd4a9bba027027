// libFuzzer target: any bytes as the engine's command line and as Base64
// text, and any bytes through Base64 and back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "format/base64.h"
#include "boot/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> items = vx::boot::split_command_line(text);
  for (const std::string& item : items) vx::format::base64_decode(item);

  std::vector<char*> argv;
  for (std::string& item : items) argv.push_back(item.data());
  vx::boot::split_command_line(vx::boot::join_arguments(static_cast<int>(argv.size()), argv.data()));

  vx::format::base64_decode(text);
  if (vx::format::base64_decode(vx::format::base64_encode(text)) != text) __builtin_trap();
  return 0;
}
