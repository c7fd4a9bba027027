// The table of vxtool's commands: name, one-line summary, --help text, the
// options each reads and how its arguments are laid out. main() parses every
// command's arguments from its row with parse_command_arguments().
#include "commands.h"

// The --encoding paragraph of the commands that read scripts.
#define VXTOOL_ENCODING_HELP                                                                   \
  "Scripts saved as UTF-8 (valid UTF-8 with non-ASCII characters) are converted to GBK,\n"     \
  "as the engine runs them; GBK scripts and bytecode stay as they are. --encoding\n"           \
  "gbk|utf8|auto (default: $VX_SCRIPT_ENCODING, else auto) forces one reading.\n"

namespace vxtool {
namespace {

// Flags stand alone and store an empty value: --no-assets, --single-file, --bytecode, -g, --deb
// and --packed-all. A row must declare each flag it reads, because in the options-anywhere style
// an undeclared option takes the next argument as its value; a missing --single-file row in bundle
// would swallow GAME_DIR when written before it.
constexpr OptionKind flag = OptionKind::flag;
// Value options take the next argument; --lib, --password and --packed are meant to be given
// repeatedly, and each use is kept for Args::all. In play's style only declared options are
// accepted before FILE, so --engine is its sole option.
constexpr OptionKind value = OptionKind::value;

// Rows omitting the style default to options anywhere; play is the one row using
// command_line_after_file, so "vxtool play game.exe --help" hands --help to the game. The encoding
// paragraph is joined to a help text as an adjacent string literal, which is why each help text
// before it ends in a line break. list declares no options, so any option given to it is read as
// taking a value. particle takes its mode, encrypt or decrypt, as its first positional argument.
const Command kCommands[] = {
    {"run", run_command, "run a game folder in debug mode, debug output on this terminal",
     "usage: vxtool run GAME_DIR [--lib DIR]... [--libs DIR] [--engine PATH] [--encoding gbk|utf8|auto]\n"
     "\n"
     "Runs GAME_DIR in debug mode, as the editor does: main.lua from that folder, the\n"
     "given libraries through a temporary library file, and the debug output (print,\n"
     "调试输出, error reports) shown here. Exits with the engine's exit code: 0 after a\n"
     "normal end, 1 after a script error.\n"
     VXTOOL_ENCODING_HELP,
     {{"--lib", value}, {"--libs", value}, {"--engine", value}, {"--encoding", value}}},
    {"play", play_command, "run the game appended to a file, a Windows .exe included",
     "usage: vxtool play [--engine PATH] FILE [ARGS...]\n"
     "\n"
     "Runs the game appended to FILE: a game packaged for Windows (the .exe the maker's\n"
     "editor writes) or one of ours. The engine runs it in packaged mode, from FILE's\n"
     "folder, as the game starts on Windows: the same scripts and libraries, ARGS as its\n"
     "command line (given in UTF-8, handed to the game in GBK) and its exit code as\n"
     "vxtool's. Nothing is unpacked. A file without a game ends with status 2.\n",
     {{"--engine", value}}, ArgumentStyle::command_line_after_file},
    {"bundle", bundle_command, "write a packaged game: the engine with the game appended",
     "usage: vxtool bundle GAME_DIR -o OUTPUT [--lib DIR]... [--libs DIR] [--engine PATH]\n"
     "                     [--no-assets | --single-file] [--encoding gbk|utf8|auto] [--bytecode [-g]]\n"
     "\n"
     "Writes OUTPUT: a copy of the engine with the game appended. The bundle holds the\n"
     "game's .lua scripts (main.lua is \"main\"; ui/menu.lua is \"ui.menu\") and the library\n"
     "pieces of each --lib folder (in order) and of every subfolder of --libs (by name).\n"
     "Sources are encrypted; LuaJIT bytecode is stored as it is. --bytecode compiles the\n"
     "sources into bytecode first, as `vxtool compile` does (-g keeps line information).\n"
     "The engine is copied without its debug information and symbols. Do not run\n"
     "`strip` on OUTPUT: it drops everything behind the engine, the game included.\n"
     "The game's other files (images, sounds, data) are copied beside OUTPUT, where the\n"
     "packaged game looks for them, unless OUTPUT lies in GAME_DIR or --no-assets is given.\n"
     "--single-file puts them inside OUTPUT instead, so the game is one file; the game\n"
     "finds them there before its folder (names as for any file: \"\\\" or \"/\", any case).\n"
     VXTOOL_ENCODING_HELP,
     {{"-o", value}, {"--lib", value}, {"--libs", value}, {"--engine", value}, {"--encoding", value},
      {"--no-assets", flag}, {"--single-file", flag}, {"--bytecode", flag}, {"-g", flag}}},
    {"compile", compile_command, "compile scripts into LuaJIT bytecode, as the Windows tools do",
     "usage: vxtool compile SOURCE... -o OUTPUT [-g] [--encoding gbk|utf8|auto]\n"
     "\n"
     "Compiles Lua scripts into the engine's bytecode: LuaJIT 2.1 with the 32-bit frame\n"
     "layout, byte for byte what a 32-bit `luajit -b` writes, so the bytecode also runs in\n"
     "the Windows engine. A SOURCE folder is compiled file by file into a folder of the\n"
     "same shape (its other files copied), so the output is the same game; with one\n"
     "SOURCE, OUTPUT is its compiled counterpart, with several a folder holding each.\n"
     "Bytecode is stripped of line information and local names unless -g is given:\n"
     "stripped, an error names no script line. With -g a chunk carries its path relative\n"
     "to the folder compiled (a file given alone: its file name), and errors name it.\n"
     VXTOOL_ENCODING_HELP,
     {{"-o", value}, {"-g", flag}, {"--encoding", value}}},
    {"convert", convert_command, "write a Linux build of a game packaged for Windows",
     "usage: vxtool convert GAME.exe -o OUTPUT [--engine PATH] [--no-assets] [--deb]\n"
     "\n"
     "Writes OUTPUT: the engine for this system with the game appended to GAME.exe (a game\n"
     "packaged for Windows, or one of ours), the same data as it is, so the game ships\n"
     "for Linux. Beside OUTPUT it writes OUTPUT.png, the game's icon (from the icon\n"
     "resource of GAME.exe, else an .ico file in its folder), and OUTPUT.desktop, a\n"
     "launcher for desktop menus; and it copies the files of GAME.exe's folder that the\n"
     "game reads (all but Windows programs and libraries, .exe and .dll), unless OUTPUT\n"
     "lies in that folder or --no-assets is given. The launcher is named after the game's\n"
     "title: the window caption its main script gives C_引擎_创建, else the product name\n"
     "of GAME.exe's version resource, else the file name. With --deb it also writes\n"
     "OUTPUT.deb, a Debian package of OUTPUT's folder (installed under\n"
     "/usr/share/games/NAME, where NAME is OUTPUT's file name), the launcher and the\n"
     "icon, which the desktop's package tool installs; the game then saves under\n"
     "~/.local/share/NAME. A file without a game ends with status 2.\n",
     {{"-o", value}, {"--engine", value}, {"--no-assets", flag}, {"--deb", flag}}},
    {"libfile", libfile_command, "write the library file that debug mode loads",
     "usage: vxtool libfile [--lib DIR]... [--libs DIR] [--encoding gbk|utf8|auto] -o FILE\n"
     "\n"
     "Writes the library file that debug mode loads (and deletes) at start: the library\n"
     "pieces of each --lib folder, in order, then of every subfolder of --libs, by name.\n"
     "A library folder holds Lib_Main_.lua (run when the library loads) and class files\n"
     "(run by Libdofile(\"name\")); its folder name is the library's display name.\n"
     VXTOOL_ENCODING_HELP,
     {{"--lib", value}, {"--libs", value}, {"--encoding", value}, {"-o", value}}},
    {"vxpak", vxpak_command, "write an animation pack from a folder of images",
     "usage: vxtool vxpak IMAGE_DIR -o OUTPUT [--values FILE] [--password TEXT]\n"
     "\n"
     "Writes an animation pack (read by loadvxpak/loadpic) of the images in IMAGE_DIR\n"
     "(.bmp .png .jpg .jpeg .gif .tga .ico, subfolders included, sorted by path): frame 1\n"
     "is the first of them. Images are stored as they are.\n"
     "--values FILE   one line per image, in that order: the two integers the animation\n"
     "                library reads for it (\"12 -7\"); images without a line get \"0 0\"\n"
     "--password TEXT the password loadvxpak must be given (UTF-8 here, GBK in the pack)\n"
     "`vxtool extract` writes a pack back as numbered images plus values.txt.\n",
     {{"-o", value}, {"--values", value}, {"--password", value}}},
    {"pack", pack_command, "write a pack file from a folder or a NAME=VALUE list",
     "usage: vxtool pack SOURCE -o OUTPUT [--password NAME=TEXT]... [--packed NAME]... [--packed-all]\n"
     "\n"
     "Writes a pack file (read by Open_pack/ReadText_pack). SOURCE is a folder (one entry per\n"
     "file, named by its path relative to the folder with \"/\" between folders, bytes as\n"
     "they are) or a text file of NAME=VALUE lines (UTF-8, stored in GBK; blank lines and\n"
     "lines starting with # are skipped). Names must not hold \"|\" or \"*\".\n"
     "--password NAME=TEXT  store entry NAME encrypted with the password TEXT, as\n"
     "                      WriteText_pack_p does (read it with ReadText_pack_p)\n"
     "--packed NAME         store entry NAME as a compressed block (a packed entry)\n"
     "--packed-all          store every entry packed\n",
     {{"-o", value}, {"--password", value}, {"--packed", value}, {"--packed-all", flag}}},
    {"map", map_command, "write a map file from a material folder and a layer description",
     "usage: vxtool map MATERIAL_DIR LAYERS -o OUTPUT\n"
     "\n"
     "Writes a map file (read by C_加载地图数据). The images of MATERIAL_DIR (sorted by path)\n"
     "form the material library: map texture 1, 2, ... in that order. LAYERS is a text\n"
     "file (UTF-8):\n"
     "  # comment\n"
     "  layers N         optional: the layer count the map reports (default: the layers below)\n"
     "  layer            starts the next layer (layer 1, 2, ...)\n"
     "  X Y UI [FLAGS]   a sprite of that layer; FLAGS: w = mirrored horizontally,\n"
     "                   h = mirrored vertically (\"wh\" for both)\n"
     "`vxtool extract` writes a map back as materials/ plus layers.txt.\n",
     {{"-o", value}}},
    {"list", list_command, "show what a packaged game, library file or archive holds",
     "usage: vxtool list FILE\n\nShows the pieces and entries (name and length) of a packaged game (and the\n"
     "files inside a --single-file game), a library file, an animation pack (images\n"
     "and values), a map (materials and layers) or a pack file (entries, packed ones\n"
     "marked).\n",
     {}},
    {"extract", extract_command, "unpack a packaged game, library file or archive",
     "usage: vxtool extract FILE -o DIR [--password NAME=TEXT]...\n\n"
     "Writes every entry of FILE into DIR: scripts decrypted as NAME.lua in one\n"
     "folder per piece (game/, lib1-NAME/, ...); an animation pack as numbered images\n"
     "plus values.txt; a map as materials/ plus layers.txt (the inputs of vxtool vxpak\n"
     "and vxtool map); a pack file one file per entry, packed entries unpacked and\n"
     "entries named by --password decrypted with its text. The files inside a\n"
     "--single-file game go to files/.\n",
     {{"-o", value}, {"--password", value}}},
    {"particle", particle_command, "encrypt a text into a particle file, or decrypt one",
     "usage: vxtool particle encrypt TEXTFILE -o PARTICLEFILE\n"
     "       vxtool particle decrypt PARTICLEFILE [-o TEXTFILE]\n"
     "\n"
     "A particle file is the RC4 encryption of a text that the game's scripts parse;\n"
     "the engine's 读入粒子文件 returns the text. Bytes are kept as they are, so write\n"
     "the text in GBK, as the scripts expect it. decrypt without -o writes the text to\n"
     "standard output. The key is this build's particle key (VX_PARTICLE_KEY).\n",
     {{"-o", value}}},
};

}  // namespace

// The span views the static table, so it stays valid for the program's life; callers see all
// twelve rows in the order written above.
std::span<const Command> commands() { return kCommands; }

}  // namespace vxtool
