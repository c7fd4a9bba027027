#include "boot/bundle.h"
#include "cli.h"
#include "commands.h"
#include "game_pieces.h"
#include "help.h"
#include "packaged_game.h"

namespace vxtool {

int bundle_command(int argc, char** argv) {
  if (wants_help(argc, argv,
                 "usage: vxtool bundle GAME_DIR -o OUTPUT [--lib DIR]... [--libs DIR] [--engine PATH] [--no-assets]\n"
                 "\n"
                 "Writes OUTPUT: a copy of the engine with the game appended. The bundle holds the\n"
                 "game's .lua scripts (main.lua is \"main\"; ui/menu.lua is \"ui.menu\") and the library\n"
                 "pieces of each --lib folder (in order) and of every subfolder of --libs (by name).\n"
                 "Sources are encrypted; LuaJIT bytecode is stored as it is.\n"
                 "The game's other files (images, sounds, data) are copied beside OUTPUT, where the\n"
                 "packaged game looks for them, unless OUTPUT lies in GAME_DIR or --no-assets is given.\n"))
    return 0;
  Args args = parse_args(argc, argv, {"--no-assets"});
  fs::path game = args.need_positional(0, "GAME_DIR");
  fs::path output = args.need_option("-o", "OUTPUT");

  std::vector<std::string> pieces;
  for (const fs::path& lib : library_folders(args)) pieces.push_back(library_piece(lib));
  pieces.push_back(game_archive(game));

  write_packaged_game(find_engine(args), output, vx::make_bundle_tail(pieces));

  if (!args.has("--no-assets"))
    copy_game_files(game, fs::absolute(output).parent_path(), [](const fs::path& file) { return file.extension() != ".lua"; });
  return 0;
}

}  // namespace vxtool
