// vxtool: the authoring command line. It writes what the maker's editor
// writes (packaged games, library files, packs, maps), lists and extracts
// them, and runs a game folder.
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli.h"
#include "commands.h"

namespace {

struct Command {
  const char* name;
  int (*run)(int, char**);
  const char* summary;
};

const Command kCommands[] = {
    {"run", vxtool::run_command, "run a game folder in debug mode, debug output on this terminal"},
    {"play", vxtool::play_command, "run the game appended to a file, a Windows .exe included"},
    {"bundle", vxtool::bundle_command, "write a packaged game: the engine with the game appended"},
    {"convert", vxtool::convert_command, "write a Linux build of a game packaged for Windows"},
    {"libfile", vxtool::libfile_command, "write the library file that debug mode loads"},
    {"vxpak", vxtool::vxpak_command, "write an animation pack from a folder of images"},
    {"pack", vxtool::pack_command, "write a pack file from a folder or a NAME=VALUE list"},
    {"map", vxtool::map_command, "write a map file from a material folder and a layer description"},
    {"list", vxtool::list_command, "show what a packaged game, library file or archive holds"},
    {"extract", vxtool::extract_command, "unpack a packaged game, library file or archive"},
    {"particle", vxtool::particle_command, "encrypt a text into a particle file, or decrypt one"},
};

void usage(FILE* out) {
  std::fprintf(out, "usage: vxtool COMMAND [ARGS]   (vxtool COMMAND --help for details; vxtool --version)\n\ncommands:\n");
  for (const Command& c : kCommands) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    usage(argc < 2 ? stderr : stdout);
    return argc < 2 ? 2 : 0;
  }
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("vxtool %s\n", VX_VERSION);
    return 0;
  }
  for (const Command& c : kCommands) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    try {
      return c.run(argc - 2, argv + 2);
    } catch (const vxtool::ToolError& e) {
      std::fprintf(stderr, "vxtool %s: %s\n", c.name, e.what());
      return 1;
    } catch (const std::exception& e) {
      std::fprintf(stderr, "vxtool %s: %s\n", c.name, e.what());
      return 1;
    }
  }
  std::fprintf(stderr, "vxtool: unknown command '%s'\n", argv[1]);
  usage(stderr);
  return 2;
}
