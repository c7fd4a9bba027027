// The 8-byte header of a compressed block, as decompress() checks it: the
// magic 0x033E0F0D, then the uncompressed size (32-bit little-endian).
// vxtool tells library files and damaged bundles apart by it.
#pragma once
#include <string_view>

namespace vxtool {

// Whether `bytes` start with the magic and hold a whole header.
bool starts_like_compressed_block(std::string_view bytes);

// Why decompress() would refuse the block's header, or null.
const char* compressed_block_header_fault(std::string_view block);

}  // namespace vxtool
