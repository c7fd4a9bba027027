#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appended_game.h"
#include "cli.h"
#include "commands.h"
#include "platform/encoding.h"

namespace vxtool {
namespace {

constexpr char kHelp[] =
    "usage: vxtool play [--engine PATH] FILE [ARGS...]\n"
    "\n"
    "Runs the game appended to FILE: a game packaged for Windows (the .exe the maker's\n"
    "editor writes) or one of ours. The engine runs it in packaged mode, from FILE's\n"
    "folder, as the game starts on Windows: the same scripts and libraries, ARGS as its\n"
    "command line (given in UTF-8, handed to the game in GBK) and its exit code as\n"
    "vxtool's. Nothing is unpacked. A file without a game ends with status 2.\n";

// The options before FILE are vxtool's; FILE and everything after it are
// the game's command line.
struct PlayArguments {
  Args options;
  int file_index = -1;
};

PlayArguments split_arguments(int argc, char** argv) {
  PlayArguments play;
  int i = 0;
  while (i < argc && argv[i][0] == '-' && argv[i][1] != '\0') {
    std::string option = argv[i];
    if (option == "--") {
      ++i;
      break;
    }
    if (option != "--engine") throw ToolError("unknown option " + option + " (see --help)");
    if (i + 1 >= argc) throw ToolError("option --engine needs a value");
    play.options.options.emplace(option, argv[i + 1]);
    i += 2;
  }
  if (i >= argc) throw ToolError("missing FILE (see --help)");
  play.file_index = i;
  return play;
}

}  // namespace

int play_command(int argc, char** argv) {
  for (int i = 0; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  }
  PlayArguments play = split_arguments(argc, argv);
  const fs::path file = fs::absolute(argv[play.file_index]).lexically_normal();
  if (!appended_game(read_bytes(file), file.string())) {
    std::fprintf(stderr, "vxtool play: %s: no game is appended to this file\n", file.c_str());
    return 2;
  }
  const fs::path engine = find_engine(play.options);

  // As on Windows, the game's command line starts with its own file, and
  // all of it is GBK. The engine reads the game from that file instead of
  // from itself.
  std::vector<std::string> command_line{vx::utf8_to_gbk(file.string())};
  for (int i = play.file_index + 1; i < argc; ++i) command_line.push_back(vx::utf8_to_gbk(argv[i]));
  std::vector<char*> engine_argv;
  for (std::string& item : command_line) engine_argv.push_back(item.data());
  engine_argv.push_back(nullptr);
  setenv("VX_GAME_FILE", file.c_str(), 1);
  std::fflush(nullptr);
  execv(engine.c_str(), engine_argv.data());
  throw ToolError("cannot start the engine " + engine.string() + ": " + std::strerror(errno));
}

}  // namespace vxtool
