// The compressed block: magic 0x033E0F0D, the uncompressed size (32-bit
// little-endian, 1 to 1073741823), then a zlib stream.
#pragma once
#include <string>
#include <string_view>

namespace vx::format {

// The inflated bytes, or empty bytes when the input is shorter than 8 bytes,
// has another magic, a stored size out of range, a damaged stream, or
// inflates to more than twice the stored size.
std::string decompress(std::string_view block);

// A block as zlib writes it at its default level. Empty input gives an
// empty result (a block cannot record size 0).
std::string compress(std::string_view bytes);

}  // namespace vx::format
