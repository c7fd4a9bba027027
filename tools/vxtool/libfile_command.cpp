/*
 * Builds a debug-mode library file from the --lib and --libs folders and writes it to -o; at least
 * one folder is required.
 */
#include "cli.h"
#include "commands.h"
#include "game_pieces.h"

namespace vxtool {

int libfile_command(const Args& args) {
  fs::path output = args.need_option("-o", "FILE");
  std::vector<fs::path> folders = library_folders(args);
  if (folders.empty()) throw ToolError("no library given (--lib DIR or --libs DIR)");
  write_bytes(output, library_file(folders, script_options(args)));
  return 0;
}

}  // namespace vxtool
