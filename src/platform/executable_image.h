// Where the engine's own image ends inside its executable file: data
// appended to a copy of the engine (a game bundle) starts there.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace vx::platform {

// The end of the ELF image in `file`: past its section header table and the
// contents of every segment, or 0 when the bytes are not a 64-bit ELF file
// or the headers point outside it.
size_t executable_image_size(std::string_view file);

// True for a 64-bit ELF program or shared object whose program headers and
// segments lie inside the file and that loads at least one segment.
bool is_executable(std::string_view file);

// The executable without what only debuggers and linkers read (debug
// information, symbol tables, section headers): the file up to the end of
// its last segment, with the section header fields cleared. It runs as the
// original does. Bytes that are not a 64-bit ELF file come back unchanged.
std::string strip_executable(std::string_view file);

}  // namespace vx::platform
