// Reads of process memory at addresses that scripts hand in (from
// GetTextAddress, LuaJIT's ffi and the like). Memory that is not mapped makes
// the read fail instead of bringing the engine down.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::platform {

// Reads larger than this are refused before anything is allocated.
inline constexpr int64_t kMaxMemoryRead = int64_t{1} << 28;

// `length` bytes from `address`; nullopt when the length is negative or too
// large, or when any of the bytes cannot be read.
std::optional<std::string> read_process_memory(uint64_t address, int64_t length);
// Length of the NUL-terminated text at `address`, found in place without a
// copy; nullopt when no NUL lies within the first `limit` bytes or a byte
// before it cannot be read.
std::optional<size_t> process_text_length(uint64_t address, size_t limit);
// Writes the bytes at `address`; false, with nothing written, when any of
// them lies in memory that is not mapped or not writable.
bool write_process_memory(uint64_t address, std::string_view bytes);

}  // namespace vx::platform
