#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "appended_game.h"
#include "cli.h"
#include "commands.h"
#include "textbase/encoding.h"
#include "platform/files.h"

namespace vxtool {

// positional: FILE, then the game's command line (the table reads only the
// options before FILE as vxtool's).
int play_command(const Args& args) {
  const fs::path file = fs::absolute(args.need_positional(0, "FILE")).lexically_normal();
  const std::optional<vx::platform::MappedFile> mapped = vx::platform::MappedFile::open(file.string());
  if (!mapped) throw ToolError("cannot read " + file.string());
  if (!appended_game(mapped->bytes(), file.string())) {
    std::fprintf(stderr, "vxtool play: %s: no game is appended to this file\n", file.c_str());
    return 2;
  }
  const fs::path engine = find_engine(args);

  // As on Windows, the game's command line starts with its own file, and
  // all of it is GBK. The engine reads the game from that file instead of
  // from itself.
  std::vector<std::string> command_line{vx::textbase::utf8_to_gbk(file.string())};
  for (size_t i = 1; i < args.positional.size(); ++i) command_line.push_back(vx::textbase::utf8_to_gbk(args.positional[i]));
  std::vector<char*> engine_argv;
  for (std::string& item : command_line) engine_argv.push_back(item.data());
  engine_argv.push_back(nullptr);
  setenv("VX_GAME_FILE", file.c_str(), 1);
  std::fflush(nullptr);
  execv(engine.c_str(), engine_argv.data());
  throw ToolError("cannot start the engine " + engine.string() + ": " + std::strerror(errno));
}

}  // namespace vxtool
