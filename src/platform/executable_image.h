// Where the engine's own image ends inside its executable file: data
// appended to a copy of the engine (a game bundle) starts there.
#pragma once
#include <cstddef>
#include <string_view>

namespace vx {

// The end of the ELF image (its section header table) in `file`, or 0 when
// the bytes are not a 64-bit ELF file or the headers point outside it.
size_t executable_image_size(std::string_view file);

}  // namespace vx
