// libFuzzer target: registry store text. Whatever is read is written back
// and read again to the same keys, and every line is either read or kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "compat/win32/registry_store.h"

using namespace vx::compat::win32::registry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Keys keys;
  ParseState state;
  parse_store_text(text, keys, state);
  const std::string written = store_text(keys, state.damaged);
  Keys again;
  ParseState second;
  parse_store_text(written, again, second);
  if (again.size() != keys.size()) __builtin_trap();
  for (const auto& [path, key] : keys) {
    const auto it = again.find(path);
    if (it == again.end() || it->second.values.size() != key.values.size()) __builtin_trap();
  }
  if (second.damaged.size() != state.damaged.size()) __builtin_trap();  // kept, still unread
  return 0;
}
