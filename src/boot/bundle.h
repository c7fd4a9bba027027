// The game bundle appended to a copy of the engine: an encrypted start
// marker, a compressed block of pieces joined by "|_|", an encrypted end
// marker. Every piece but the last is a library piece; the last is the game
// archive.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::boot {

inline constexpr std::string_view kPieceSeparator = "|_|";

// Whether the LuaJIT bytecode signature 1B 4C 4A 02 occurs anywhere.
bool is_bytecode(std::string_view bytes);

// The markers as they appear in a packaged file.
std::string encrypted_start_marker();
std::string encrypted_end_marker();

// The compressed block of a packaged file: the bytes after the first start
// marker up to the next end marker (to the end when there is none), or
// nothing when the file holds no start marker.
std::optional<std::string_view> find_bundle_block(std::string_view file);

// Splits at every "|_|"; a text without one is a single piece.
std::vector<std::string_view> split_pieces(std::string_view bundle);

// What the chunks of a library piece are named after when they run (error
// messages show it): this prefix, then the chunk's name. GBK.
std::string library_chunk_prefix(std::string_view library_name);

// Chunk bytes as stored: decrypted with `key` unless they are bytecode.
std::string decode_chunk(std::string_view bytes, std::string_view key);

// Writing side (vxtool): pieces joined by "|_|", and the bytes to append to
// the engine executable.
std::string join_pieces(const std::vector<std::string>& pieces);
std::string make_bundle_tail(const std::vector<std::string>& pieces);

}  // namespace vx::boot
