// Little-endian numbers in byte strings: the one reader and writer of the
// file formats (codecs, bundles, compressed blocks, texture headers). Bytes
// outside the buffer read as 0, so a short file never reads past its end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::codec {

inline uint32_t read_le8(std::string_view b, size_t at) { return at < b.size() ? static_cast<uint8_t>(b[at]) : 0u; }
inline uint32_t read_le16(std::string_view b, size_t at) { return read_le8(b, at) | read_le8(b, at + 1) << 8; }
inline uint32_t read_le32(std::string_view b, size_t at) { return read_le16(b, at) | read_le16(b, at + 2) << 16; }
inline uint64_t read_le64(std::string_view b, size_t at) {
  return read_le32(b, at) | static_cast<uint64_t>(read_le32(b, at + 4)) << 32;
}

// Appends the low `width` bytes of `value`, lowest first.
inline void append_le(std::string& out, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace vx::codec
