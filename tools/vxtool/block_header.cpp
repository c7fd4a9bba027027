/*
 * Checks the 8-byte header of a compressed block without inflating it: the magic must come first,
 * then a little-endian 32-bit size that must be at least 1 and at most kLargestSize.
 */
#include "block_header.h"

#include <cstdint>

namespace vxtool {
namespace {

constexpr std::string_view kMagic("\x0D\x0F\x3E\x03", 4);
constexpr size_t kHeaderSize = 8;
constexpr uint32_t kLargestSize = 1073741823;

// The byte at at + 3 ends up most significant, so 01 00 00 00 reads as 1; callers check the header
// holds eight bytes before reading at offset 4.
uint32_t read_le32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

}  // namespace

bool starts_like_compressed_block(std::string_view bytes) {
  return bytes.size() >= kHeaderSize && bytes.starts_with(kMagic);
}

const char* compressed_block_header_fault(std::string_view block) {
  if (!starts_like_compressed_block(block)) return "it is not a compressed block";
  const uint32_t stored = read_le32(block, kMagic.size());
  if (stored < 1 || stored > kLargestSize) return "its compressed block records an impossible size";
  return nullptr;
}

}  // namespace vxtool
