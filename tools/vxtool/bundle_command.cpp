/*
 * Writes a packaged game. Each --lib or --libs folder becomes a library piece, in order, followed
 * by the game archive; these make the bundle tail appended to the engine. The game's other files
 * either go inside the tail as a bundled-files block (--single-file) or are copied beside the
 * output after it is written. The asset list is built before anything is written, so the summary,
 * the copies and the file listing all use the same list.
 */
#include <algorithm>
#include <cstdio>

#include "boot/bundle.h"
#include "boot/bundled_files.h"
#include "cli.h"
#include "commands.h"
#include "engine_copy.h"
#include "game_pieces.h"
#include "packaged_game.h"
#include "vxlib_check.h"

namespace vxtool {
namespace {

size_t count_scripts(const fs::path& game) {
  size_t n = 0;
  for (const fs::path& rel : files_under(game)) n += rel.extension() == ".lua";
  return n;
}

void print_files(const fs::path& game, const std::vector<fs::path>& files) {
  size_t width = 0;
  // Column width is the widest path in terminal columns, so sizes line up even when paths hold
  // Chinese characters.
  for (const fs::path& rel : files) width = std::max(width, display_width(rel.generic_string()));
  for (const fs::path& rel : files)
    std::printf("  %s  %s\n", pad_to_width(rel.generic_string(), width).c_str(),
                size_text(fs::file_size(game / rel)).c_str());
}

}  // namespace

int bundle_command(const Args& args) {
  fs::path game = args.need_positional(0, "GAME_DIR");
  fs::path output = args.need_option("-o", "OUTPUT");
  const bool single_file = args.has("--single-file");
  if (single_file && args.has("--no-assets")) throw ToolError("--single-file and --no-assets exclude each other");
  const ScriptOptions options = script_options(args);

  std::vector<fs::path> libraries = library_folders(args);
  std::vector<std::string> pieces;
  for (const fs::path& lib : libraries) pieces.push_back(library_piece(lib, options));
  pieces.push_back(game_archive(game, options));
  const std::string engine = engine_for_packaging(args);
  warn_if_vxlib_missing(game, libraries, find_engine(args));

  fs::path out_dir = fs::absolute(output).parent_path();
  fs::path game_abs = fs::canonical(game);
  // The output folder counts as inside the game when its resolved path starts with the game
  // folder's canonical path.
  bool inside_game = fs::weakly_canonical(out_dir).string().rfind(game_abs.string(), 0) == 0;

  std::vector<fs::path> assets;
  // An output inside the game folder already has the files beside it, so they are gathered only
  // for --single-file or an output elsewhere.
  if (!args.has("--no-assets") && (single_file || !inside_game)) {
    for (const fs::path& rel : asset_files(game))
      if (!fs::exists(output) || !fs::equivalent(game / rel, output)) assets.push_back(rel);
  }
  std::string tail = vx::boot::make_bundle_tail(pieces);
  if (single_file) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::path& rel : assets) files.emplace_back(rel.generic_string(), read_bytes(game / rel));
    tail += vx::boot::make_bundled_files_block(files);
  }
  write_packaged_game(engine, output, tail);

  const size_t scripts = count_scripts(game);
  // The reported total is the engine plus the tail; one library prints "library", any other count
  // "libraries".
  std::printf("wrote %s: %s (engine %s, %zu script%s, %zu librar%s%s)\n", output.string().c_str(),
              size_text(engine.size() + tail.size()).c_str(), size_text(engine.size()).c_str(), scripts, scripts == 1 ? "" : "s",
              libraries.size(), libraries.size() == 1 ? "y" : "ies", single_file ? ", the game's files inside" : "");
  if (single_file) {
    std::printf("files inside it: %zu\n", assets.size());
  } else {
    // Copied after the packaged game is written, with any file already at the destination
    // replaced.
    for (const fs::path& rel : assets) {
      fs::create_directories((out_dir / rel).parent_path());
      fs::copy_file(game / rel, out_dir / rel, fs::copy_options::overwrite_existing);
    }
    if (!assets.empty()) std::printf("copied beside it: %zu files\n", assets.size());
  }
  print_files(game, assets);
  // A single-file game stays one file: it finds the Windows libraries for
  // ffi only where an engine is installed (docs/windows-compat.md).
  if (!single_file)
    if (std::optional<fs::path> library = copy_compat_library(find_engine(args), out_dir))
      std::printf("copied %s beside it (the Windows libraries for ffi)\n", library->filename().c_str());
  return 0;
}

}  // namespace vxtool
