/*
 * In-memory store: reads clip to the bytes held, and appends extend the string.
 */
#include "pack/byte_store.h"

#include <algorithm>

namespace vx::pack {

std::string MemoryStore::read(int64_t offset, int64_t length) const {
  // Size 10, offset 8 and length 5 read 2 bytes.
  if (offset < 0 || length <= 0 || offset >= size()) return {};
  return bytes_.substr(static_cast<size_t>(offset), static_cast<size_t>(std::min(length, size() - offset)));
}

bool MemoryStore::append(std::string_view bytes) {
  bytes_.append(bytes);
  return true;
}

}  // namespace vx::pack
