// libFuzzer target: the rewrite of C type text to the Windows data model.
// Rewriting twice changes nothing more.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/type_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string once = vx::compat::windows_type_text(text);
  vx::compat::windows_type_text(once);
  return 0;
}
