#include <sys/stat.h>

#include "boot/bundle.h"
#include "cli.h"
#include "commands.h"
#include "game_pieces.h"
#include "help.h"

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

  std::string executable = read_bytes(find_engine(args));
  if (executable.find(vx::encrypted_start_marker()) != std::string::npos)
    throw ToolError("the engine binary already carries a game; give a plain vxengine with --engine");
  write_bytes(output, executable + vx::make_bundle_tail(pieces));
  chmod(output.c_str(), 0755);

  fs::path out_dir = fs::absolute(output).parent_path();
  fs::path game_abs = fs::canonical(game);
  bool inside_game = fs::weakly_canonical(out_dir).string().rfind(game_abs.string(), 0) == 0;
  if (!args.has("--no-assets") && !inside_game) {
    for (const fs::path& rel : files_under(game)) {
      if (rel.extension() == ".lua") continue;
      fs::create_directories((out_dir / rel).parent_path());
      fs::copy_file(game / rel, out_dir / rel, fs::copy_options::overwrite_existing);
    }
  }
  return 0;
}

}  // namespace vxtool
