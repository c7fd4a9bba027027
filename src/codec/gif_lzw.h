// The LZW decoder of GIF image data: variable-width codes of 3 to 12 bits,
// least significant bit first, from a minimum code size of 1 to 11.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::codec {

// Decodes `data` (the image's sub-blocks joined, without their lengths) into
// exactly `count` colour indices. False when the minimum code size is out of
// range, a code is not yet defined, or the data (or an end code) stops
// before `count` indices; codes after the last index are not read.
bool gif_lzw_decode(std::string_view data, int min_code_size, size_t count, std::vector<uint16_t>& out);

}  // namespace vx::codec
