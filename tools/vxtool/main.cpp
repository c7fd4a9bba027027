// vxtool: the authoring command line. It writes what the maker's editor
// writes (packaged games, library files, packs, maps), lists and extracts
// them, and runs a game folder.
#include <cstdio>
#include <cstring>
#include <exception>

#include "cli.h"
#include "commands.h"

namespace {

void usage(FILE* out) {
  std::fprintf(out, "usage: vxtool COMMAND [ARGS]   (vxtool COMMAND --help for details; vxtool --version)\n\ncommands:\n");
  for (const vxtool::Command& c : vxtool::commands()) std::fprintf(out, "  %-8s %s\n", c.name, c.summary);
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
  for (const vxtool::Command& c : vxtool::commands()) {
    if (std::strcmp(argv[1], c.name) != 0) continue;
    try {
      if (vxtool::asks_for_help(c, argc - 2, argv + 2)) {
        std::fputs(c.help, stdout);
        return 0;
      }
      return c.run(vxtool::parse_command_arguments(c, argc - 2, argv + 2));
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
