/*
 * Picks the title a launcher shows. It decompresses the game's bundle block and takes the last
 * piece as the game archive. It decodes that archive's "main" chunk with the game key and pulls
 * the first quoted argument of C_引擎_创建 out of the source text. When that yields nothing,
 * game_title falls back to the product name in the program, then to the file's stem.
 */
#include "game_title.h"

#include "boot/bundle.h"
#include "format/archive.h"
#include "format/compressed_block.h"
#include "format/keys.h"
#include "textbase/encoding.h"
#include "codec/program_icon.h"

namespace vxtool {
namespace {

// The first argument of C_引擎_创建 in a GBK source when it is a quoted
// text without escapes; empty otherwise.
std::string caption_in(const std::string& source) {
  const std::string call = vx::textbase::utf8_to_gbk("C_引擎_创建");
  size_t at = source.find(call);
  if (at == std::string::npos) return "";
  at = source.find_first_not_of(" \t", at + call.size());
  if (at == std::string::npos || source[at] != '(') return "";
  at = source.find_first_not_of(" \t", at + 1);
  if (at == std::string::npos || (source[at] != '"' && source[at] != '\'')) return "";
  // The scan stops at the opening quote character, a backslash or a newline, and only a matching
  // quote counts, so escaped or multi-line texts give empty.
  const size_t end = source.find_first_of(std::string{source[at], '\\', '\n'}, at + 1);
  if (end == std::string::npos || source[end] != source[at]) return "";
  return source.substr(at + 1, end - at - 1);
}

std::string window_caption(std::string_view appended_game) {
  std::optional<std::string_view> block = vx::boot::find_bundle_block(appended_game);
  if (!block) return "";
  const std::string bundle = vx::format::decompress(*block);
  const std::vector<std::string_view> pieces = vx::boot::split_pieces(bundle);
  if (pieces.empty()) return "";
  vx::format::Archive game;
  if (!game.load(pieces.back())) return "";
  const std::string main = vx::boot::decode_chunk(game.get_bytes("main"), vx::format::keys::kGame);
  // Bytecode has no source text to scan, so the caption is left empty and game_title falls back.
  if (vx::boot::is_bytecode(main)) return "";
  return vx::textbase::gbk_to_utf8(caption_in(main));
}

}  // namespace

std::string game_title(std::string_view program, std::string_view appended_game, const fs::path& file) {
  std::string title = window_caption(appended_game);
  if (title.empty()) title = vx::codec::product_name_of_windows_program(program).value_or("");
  return title.empty() ? file.stem().string() : title;
}

}  // namespace vxtool
