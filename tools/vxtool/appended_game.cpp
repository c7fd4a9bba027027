/*
 * Checks and locates a game appended to a file. The start marker is searched anywhere in the file
 * and the end marker only after it; the bytes between them are a compressed block, whose header is
 * checked before it is inflated. The inflated bundle splits into pieces: every piece but the last
 * must load as a library archive, and the last is the game archive, which must hold a script named
 * main. A file without a start marker yields nothing; any later failure throws a ToolError naming
 * the file.
 */
#include "appended_game.h"

#include <cstdint>
#include <cstring>

#include "block_header.h"
#include "format/archive.h"
#include "boot/bundle.h"
#include "format/compressed_block.h"
#include "cli.h"

namespace vxtool {

std::optional<std::string_view> appended_game(std::string_view file, const std::string& name) {
  auto damaged = [&name](const std::string& why) {
    return ToolError(name + ": the game appended to this file is damaged: " + why);
  };
  const std::string start_marker = vx::boot::encrypted_start_marker();
  const size_t start = file.find(start_marker);
  if (start == std::string_view::npos) return std::nullopt;
  const size_t block_start = start + start_marker.size();
  // Searching from past the start marker keeps the block's first bytes from being read as its end.
  const size_t end = file.find(vx::boot::encrypted_end_marker(), block_start);
  if (end == std::string_view::npos) throw damaged("its end marker is missing (the file may be cut short)");
  const std::string_view block = file.substr(block_start, end - block_start);

  // The header is checked first so a bad size or magic gets its own message instead of a failed
  // inflate.
  if (const char* fault = compressed_block_header_fault(block)) throw damaged(fault);
  const std::string bundle = vx::format::decompress(block);
  if (bundle.empty()) throw damaged("its compressed data does not inflate");

  const std::vector<std::string_view> pieces = vx::boot::split_pieces(bundle);
  // Pieces before the last are libraries, numbered from 1 in the message.
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    vx::format::Archive library;
    if (!library.load(pieces[i])) throw damaged("library piece " + std::to_string(i + 1) + " has no index");
  }
  vx::format::Archive game;
  if (!game.load(pieces.back())) throw damaged("its game archive has no index");
  if (!game.exists("main")) throw damaged("it holds no script named main");
  return file.substr(start, end + 4 - start);
}

}  // namespace vxtool
