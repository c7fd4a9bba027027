// libFuzzer target: any bytes as a Windows program whose icon is read, and
// the icon found decoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "codec/icon_file.h"
#include "codec/program_icon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto ico = vx::codec::icon_of_windows_program(bytes)) vx::codec::decode_icon(*ico);
  return 0;
}
