#include "cli.h"
#include "commands.h"
#include "game_pieces.h"
#include "help.h"

namespace vxtool {

int libfile_command(int argc, char** argv) {
  if (wants_help(argc, argv,
                 "usage: vxtool libfile [--lib DIR]... [--libs DIR] [--encoding gbk|utf8|auto] -o FILE\n"
                 "\n"
                 "Writes the library file that debug mode loads (and deletes) at start: the library\n"
                 "pieces of each --lib folder, in order, then of every subfolder of --libs, by name.\n"
                 "A library folder holds Lib_Main_.lua (run when the library loads) and class files\n"
                 "(run by Libdofile(\"name\")); its folder name is the library's display name.\n"
                 VXTOOL_ENCODING_HELP))
    return 0;
  Args args = parse_args(argc, argv);
  fs::path output = args.need_option("-o", "FILE");
  std::vector<fs::path> folders = library_folders(args);
  if (folders.empty()) throw ToolError("no library given (--lib DIR or --libs DIR)");
  write_bytes(output, library_file(folders, source_encoding(args)));
  return 0;
}

}  // namespace vxtool
