// list and extract: packaged games, library files and archive containers.
#include <cstdio>

#include "block_header.h"
#include "format/archive.h"
#include "boot/bundle.h"
#include "boot/bundled_files.h"
#include "format/compressed_block.h"
#include "format/keys.h"
#include "cli.h"
#include "commands.h"
#include "pack_formats.h"
#include "textbase/encoding.h"

namespace vxtool {
namespace {

// One piece of a bundle or library file as list and extract walk it: its archive plus the key its
// script chunks are decoded with.
struct Piece {
  std::string label;       // "library NAME" or "game"
  std::string folder;      // where extract puts it
  vx::format::Archive archive;
  std::string_view key;    // chunk key
};

// The pieces a packaged game or library file holds: library pieces (and the
// game archive).
std::vector<Piece> pieces_of(const std::string& file) {
  std::vector<Piece> pieces;
  std::string bundle;
  bool libraries_only = false;
  // A packaged game carries a bundle block inside it, while a file that is itself one compressed
  // block is a library file and holds library pieces only.
  if (auto block = vx::boot::find_bundle_block(file)) {
    bundle = vx::format::decompress(*block);
    if (bundle.empty()) throw ToolError("the packaged game's bundle is damaged");
  } else if (starts_like_compressed_block(file)) {
    bundle = vx::format::decompress(file);
    if (bundle.empty()) throw ToolError("the library file is damaged");
    libraries_only = true;
  } else {
    throw ToolError("not a packaged game, library file, animation pack, map or pack file");
  }
  std::vector<std::string_view> parts = vx::boot::split_pieces(bundle);
  for (size_t i = 0; i < parts.size(); ++i) {
    Piece p;
    p.archive.load(parts[i]);
    // In a game bundle every piece but the last is a library and the last is the game archive;
    // e.g. three pieces give lib1-NAME, lib2-NAME and game.
    bool library = libraries_only || i + 1 < parts.size();
    if (library) {
      std::string name = vx::textbase::gbk_to_utf8(p.archive.get_text("Libname_"));
      p.label = "library " + name;
      // The 1-based position keeps the folders of two libraries with the same display name apart.
      p.folder = "lib" + std::to_string(i + 1) + "-" + name;
      p.key = vx::format::keys::kLibrary;
    } else {
      p.label = "game";
      p.folder = "game";
      p.key = vx::format::keys::kGame;
    }
    pieces.push_back(std::move(p));
  }
  return pieces;
}

bool is_text_entry(const std::string& name) { return name == "Libname_"; }

}  // namespace

int list_command(const Args& args) {
  const std::string bytes = read_bytes(args.need_positional(0, "FILE"));
  // Maps, pack files and animation packs are recognised first; pieces_of throws for anything that
  // is neither one of those nor a bundle or library file.
  if (auto format = pack_format_of(bytes)) {
    list_pack_format(*format, bytes);
    return 0;
  }
  for (const Piece& p : pieces_of(bytes)) {
    std::printf("%s: %lld entries\n", p.label.c_str(), static_cast<long long>(p.archive.count()));
    // Archive entries are numbered from 1 to count().
    for (int64_t i = 1; i <= p.archive.count(); ++i)
      std::printf("  %s %10lld\n", pad_to_width(vx::textbase::gbk_to_utf8(p.archive.name_at(i)), 32).c_str(),
                  static_cast<long long>(p.archive.length(p.archive.name_at(i))));
  }
  std::vector<vx::platform::BundledFile> files = vx::boot::find_bundled_files(bytes);
  // The heading is printed only when the input carries bundled files.
  if (!files.empty()) std::printf("files: %zu entries\n", files.size());
  for (const vx::platform::BundledFile& f : files)
    std::printf("  %s %10llu\n", pad_to_width(f.name, 32).c_str(), static_cast<unsigned long long>(f.size));
  return 0;
}

int extract_command(const Args& args) {
  fs::path out = args.need_option("-o", "DIR");
  const std::string bytes = read_bytes(args.need_positional(0, "FILE"));
  if (auto format = pack_format_of(bytes)) {
    extract_pack_format(*format, bytes, out, args);
    return 0;
  }
  for (const Piece& p : pieces_of(bytes)) {
    for (int64_t i = 1; i <= p.archive.count(); ++i) {
      std::string name = vx::textbase::gbk_to_utf8(p.archive.name_at(i));
      // Entry names come from the file, so one that is empty, holds a slash, or is "." or ".."
      // stops the extraction before it is written.
      if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
        throw ToolError("refusing to write an entry named '" + name + "'");
      std::string data = p.archive.get_bytes_at(i);
      // Libname_ holds the display name as text; every other entry is a script chunk, decoded with
      // the piece's key.
      if (is_text_entry(name)) {
        write_bytes(out / p.folder / (name + ".txt"), data);
      } else {
        write_bytes(out / p.folder / (name + ".lua"), vx::boot::decode_chunk(data, p.key));
      }
    }
  }
  for (const vx::platform::BundledFile& f : vx::boot::find_bundled_files(bytes)) {
    // Normalising first means "a/../b" is written as "b", while a path that is absolute or still
    // climbs out is refused.
    fs::path rel = fs::path(f.name).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..")
      throw ToolError("refusing to write a file named '" + f.name + "'");
    // Each bundled file's contents are sliced straight from the input at its recorded offset and
    // size.
    write_bytes(out / "files" / rel, bytes.substr(f.offset, f.size));
  }
  return 0;
}

}  // namespace vxtool
