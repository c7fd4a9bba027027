#include <algorithm>
#include <cstdio>

#include "boot/bundle.h"
#include "boot/bundled_files.h"
#include "cli.h"
#include "commands.h"
#include "engine_copy.h"
#include "game_pieces.h"
#include "help.h"
#include "packaged_game.h"

namespace vxtool {
namespace {

size_t count_scripts(const fs::path& game) {
  size_t n = 0;
  for (const fs::path& rel : files_under(game)) n += rel.extension() == ".lua";
  return n;
}

void print_files(const fs::path& game, const std::vector<fs::path>& files) {
  size_t width = 0;
  for (const fs::path& rel : files) width = std::max(width, display_width(rel.generic_string()));
  for (const fs::path& rel : files)
    std::printf("  %s  %s\n", pad_to_width(rel.generic_string(), width).c_str(),
                size_text(fs::file_size(game / rel)).c_str());
}

}  // namespace

int bundle_command(int argc, char** argv) {
  if (wants_help(argc, argv,
                 "usage: vxtool bundle GAME_DIR -o OUTPUT [--lib DIR]... [--libs DIR] [--engine PATH]\n"
                 "                     [--no-assets | --single-file] [--encoding gbk|utf8|auto]\n"
                 "\n"
                 "Writes OUTPUT: a copy of the engine with the game appended. The bundle holds the\n"
                 "game's .lua scripts (main.lua is \"main\"; ui/menu.lua is \"ui.menu\") and the library\n"
                 "pieces of each --lib folder (in order) and of every subfolder of --libs (by name).\n"
                 "Sources are encrypted; LuaJIT bytecode is stored as it is.\n"
                 "The engine is copied without its debug information and symbols. Do not run\n"
                 "`strip` on OUTPUT: it drops everything behind the engine, the game included.\n"
                 "The game's other files (images, sounds, data) are copied beside OUTPUT, where the\n"
                 "packaged game looks for them, unless OUTPUT lies in GAME_DIR or --no-assets is given.\n"
                 "--single-file puts them inside OUTPUT instead, so the game is one file; the game\n"
                 "finds them there before its folder (names as for any file: \"\\\" or \"/\", any case).\n"
                 VXTOOL_ENCODING_HELP))
    return 0;
  Args args = parse_args(argc, argv, {"--no-assets", "--single-file"});
  fs::path game = args.need_positional(0, "GAME_DIR");
  fs::path output = args.need_option("-o", "OUTPUT");
  const bool single_file = args.has("--single-file");
  if (single_file && args.has("--no-assets")) throw ToolError("--single-file and --no-assets exclude each other");
  vx::script::SourceEncoding encoding = source_encoding(args);

  std::vector<fs::path> libraries = library_folders(args);
  std::vector<std::string> pieces;
  for (const fs::path& lib : libraries) pieces.push_back(library_piece(lib, encoding));
  pieces.push_back(game_archive(game, encoding));
  const std::string engine = engine_for_packaging(args);

  fs::path out_dir = fs::absolute(output).parent_path();
  fs::path game_abs = fs::canonical(game);
  bool inside_game = fs::weakly_canonical(out_dir).string().rfind(game_abs.string(), 0) == 0;

  std::vector<fs::path> assets;
  if (!args.has("--no-assets") && (single_file || !inside_game)) {
    for (const fs::path& rel : asset_files(game))
      if (!fs::exists(output) || !fs::equivalent(game / rel, output)) assets.push_back(rel);
  }
  std::string tail = vx::make_bundle_tail(pieces);
  if (single_file) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const fs::path& rel : assets) files.emplace_back(rel.generic_string(), read_bytes(game / rel));
    tail += vx::make_bundled_files_block(files);
  }
  write_packaged_game(engine, output, tail);

  const size_t scripts = count_scripts(game);
  std::printf("wrote %s: %s (engine %s, %zu script%s, %zu librar%s%s)\n", output.string().c_str(),
              size_text(engine.size() + tail.size()).c_str(), size_text(engine.size()).c_str(), scripts, scripts == 1 ? "" : "s",
              libraries.size(), libraries.size() == 1 ? "y" : "ies", single_file ? ", the game's files inside" : "");
  if (single_file) {
    std::printf("files inside it: %zu\n", assets.size());
  } else {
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
