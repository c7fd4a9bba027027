/*
 * Runs a game folder under the engine as a child process. It writes a library file from the --lib
 * folders, or passes a path inside the game folder when there are none. It opens a pipe and forks,
 * then execs the engine in the game folder with the pipe's write-end number and base64 GBK library
 * and folder names as arguments. The parent relays the pipe to standard output as UTF-8, forwards
 * SIGINT and SIGTERM to the child, and returns the engine's exit status.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "format/base64.h"
#include "cli.h"
#include "commands.h"
#include "game_pieces.h"
#include "textbase/encoding.h"
#include "vxlib_check.h"

namespace vxtool {
namespace {

// Copies the editor channel to standard output, GBK turned into UTF-8.
void relay(int fd) {
  std::string pending;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) {
    pending.append(buffer, static_cast<size_t>(n));
    // Only complete GBK characters are converted here; a lead byte split across two reads stays in
    // pending until the next chunk completes it.
    size_t whole = vx::textbase::whole_gbk_characters(pending);
    std::string text = vx::textbase::gbk_to_utf8(std::string_view(pending).substr(0, whole));
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
    pending.erase(0, whole);
  }
  // After end of file, any leftover incomplete bytes are converted as they are.
  std::string rest = vx::textbase::gbk_to_utf8(pending);
  std::fwrite(rest.data(), 1, rest.size(), stdout);
  std::fputc('\n', stdout);
}

// Kept at file scope so the signal handler can reach it; it stays 0 until the engine is forked,
// which makes an earlier signal do nothing.
pid_t engine_pid = 0;

void forward_to_engine(int signal_number) {
  if (engine_pid > 0) kill(engine_pid, signal_number);
}

// SIGINT and SIGTERM sent to vxtool (Ctrl+C, `timeout`, a service manager)
// reach the engine, which asks the game to close as its close button does;
// vxtool then ends with the engine.
void forward_close_signals(pid_t pid) {
  engine_pid = pid;
  struct sigaction action {};
  action.sa_handler = forward_to_engine;
  // SA_RESTART lets the read in relay resume after a forwarded signal, instead of failing with
  // EINTR and ending the relay loop early.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

}  // namespace

int run_command(const Args& args) {
  fs::path game = fs::absolute(args.need_positional(0, "GAME_DIR"));
  if (!fs::is_directory(game)) throw ToolError("not a folder: " + game.string());
  fs::path engine = find_engine(args);
  const ScriptOptions options = script_options(args);

  std::string library_path;
  std::vector<fs::path> folders = library_folders(args);
  warn_if_vxlib_missing(game, folders, engine);
  if (!folders.empty()) {
    // mkstemp replaces the XXXXXX in place, so afterwards name holds the path of the file it
    // created.
    char name[] = "/tmp/vxtool-libXXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) throw ToolError("cannot create a temporary library file");
    close(fd);
    library_path = name;
    write_bytes(library_path, library_file(folders, options));
  } else {
    library_path = (game / ".vxtool-no-library").string();
  }

  int channel[2];
  if (pipe(channel) != 0) throw ToolError("cannot create the debug-output pipe");
  std::string handle = std::to_string(channel[1]);
  std::string lib_item = vx::format::base64_encode(vx::textbase::native_name_to_gbk(library_path));
  std::string dir_item = vx::format::base64_encode(vx::textbase::native_name_to_gbk(game.string()));

  // The engine reads main.lua itself, with the same setting.
  if (args.has("--encoding")) setenv("VX_SCRIPT_ENCODING", args.get("--encoding").c_str(), 1);
  // The environment variable set just above is in place before fork, so the engine inherits it.
  pid_t pid = fork();
  if (pid < 0) throw ToolError("cannot start the engine");
  if (pid == 0) {
    close(channel[0]);
    // Exit code 127 reports a failed chdir or exec; _exit skips the parent's buffered output and
    // cleanup.
    if (chdir(game.c_str()) != 0) _exit(127);
    execl(engine.c_str(), engine.c_str(), handle.c_str(), lib_item.c_str(), dir_item.c_str(), nullptr);
    std::perror("vxtool run: cannot start the engine");
    _exit(127);
  }
  // The parent closes its own write end so that read in relay sees end of file once the engine
  // exits and its copy closes.
  close(channel[1]);
  forward_close_signals(pid);
  relay(channel[0]);
  close(channel[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // An engine killed by a signal yields 128 plus the signal number, as shells report it; for
  // example, SIGTERM (15) gives 143.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace vxtool
