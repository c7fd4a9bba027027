/*
 * Finds, splits and decodes the game bundle appended to an engine copy, and builds it for writing.
 * find_bundle_block locates the block between the encrypted markers, split_pieces cuts it at
 * "|_|", and decode_chunk decrypts a chunk unless it holds bytecode. make_bundle_tail is the
 * reverse path: the pieces are joined, compressed and framed by freshly encrypted markers.
 */
#include "boot/bundle.h"

#include "format/compressed_block.h"
#include "format/keys.h"
#include "format/rc4.h"
#include "textbase/encoding.h"

namespace vx::boot {
namespace {

// The unencrypted marker bytes; only their encryptions appear in bundles.
constexpr char kStartMarker[] = {'\xE0', '\x00', '\xBE', '\xBD'};
constexpr char kEndMarker[] = {'\xD3', '\x7B', '\x9E', '\xBC'};

}  // namespace

bool is_bytecode(std::string_view bytes) {
  // The signature is searched anywhere, not only at the start, so decode_chunk passes through
  // unchanged any chunk that merely contains these four bytes.
  return bytes.find(std::string_view("\x1b\x4c\x4a\x02", 4)) != std::string_view::npos;
}

std::string library_chunk_prefix(std::string_view library_name) {
  // For library 动画 this gives 支持库名称 :[动画]  类文件: in GBK; the two blanks before 类文件 belong to the
  // prefix.
  return textbase::gbk("支持库名称 :[") + std::string(library_name) + textbase::gbk("]  类文件:");
}

std::string encrypted_start_marker() { return format::rc4(std::string_view(kStartMarker, 4), format::keys::kMarker); }
std::string encrypted_end_marker() { return format::rc4(std::string_view(kEndMarker, 4), format::keys::kMarker); }

std::optional<std::string_view> find_bundle_block(std::string_view file) {
  // string_view::find scans with memchr for the first byte, which is far
  // faster than memmem on megabytes of compressed data.
  size_t start = file.find(encrypted_start_marker());
  if (start == std::string_view::npos) return std::nullopt;
  // The four marker bytes are skipped; the end marker is searched only after them.
  std::string_view rest = file.substr(start + 4);
  size_t end = rest.find(encrypted_end_marker());
  // A start marker with no end marker after it gives an empty view, which is distinct from
  // nullopt.
  if (end == std::string_view::npos) return std::string_view();
  return rest.substr(0, end);
}

std::vector<std::string_view> split_pieces(std::string_view bundle) {
  std::vector<std::string_view> pieces;
  size_t start = 0;
  for (;;) {
    // Tracing "a|_||_|b": a separator at 1 pushes "a", another at 4 pushes "", and the tail pushes
    // "b".
    size_t at = bundle.find(kPieceSeparator, start);
    if (at == std::string_view::npos) break;
    pieces.push_back(bundle.substr(start, at - start));
    start = at + kPieceSeparator.size();
  }
  // The tail is always pushed, so empty input gives one empty piece, and input ending in "|_|"
  // gives a trailing empty one.
  pieces.push_back(bundle.substr(start));
  return pieces;
}

std::string decode_chunk(std::string_view bytes, std::string_view key) {
  return is_bytecode(bytes) ? std::string(bytes) : format::rc4(bytes, key);
}

std::string join_pieces(const std::vector<std::string>& pieces) {
  std::string joined;
  for (size_t i = 0; i < pieces.size(); ++i) {
    // The separator goes only between pieces, so split_pieces gives the pieces back unless a piece
    // itself contains "|_|".
    if (i > 0) joined += kPieceSeparator;
    joined += pieces[i];
  }
  return joined;
}

std::string make_bundle_tail(const std::vector<std::string>& pieces) {
  return encrypted_start_marker() + format::compress(join_pieces(pieces)) + encrypted_end_marker();
}

}  // namespace vx::boot
