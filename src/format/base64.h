// Base64 as the editor writes the debug-mode command-line items.
#pragma once
#include <string>
#include <string_view>

namespace vx::format {

// Blanks and CR LF pairs are removed first. Each group of four characters
// decodes up to its first character outside the alphabet, so padded and
// unpadded input give the same bytes.
std::string base64_decode(std::string_view text);

std::string base64_encode(std::string_view bytes);

}  // namespace vx::format
