/*
 * Turns a Windows program that carries an appended game into a Linux build. The program is
 * memory-mapped, appended_game finds the game bytes in it, and write_packaged_game writes them
 * with a stripped engine to OUTPUT. Beside that go a PNG icon, a .desktop launcher, the compat
 * library and the game folder's other files. find_icon prefers the program's icon resource to
 * loose .ico files. desktop_entry builds the launcher text twice: once with local paths for the
 * launcher written here, and once with installed paths for the optional Debian package, which
 * reuses the icon written here.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "appended_game.h"
#include "cli.h"
#include "commands.h"
#include "debian_package.h"
#include "engine_copy.h"
#include "game_title.h"
#include "packaged_game.h"
#include "platform/files.h"
#include "codec/icon_file.h"
#include "codec/image_codec.h"
#include "codec/program_icon.h"

namespace vxtool {
namespace {

// Windows programs and libraries beside a game are of no use to its Linux build.
bool is_windows_binary(const fs::path& file) {
  // The comparison ignores case, so "SETUP.EXE" and "Helper.Dll" are both left out.
  const std::string extension = ascii_lower(file.extension().string());
  return extension == ".exe" || extension == ".dll";
}

// The game's icon as .ico bytes and where it came from: the program's icon
// resource, else an .ico file in its folder (the one named like the program
// first, then the first by name).
std::optional<std::pair<std::string, std::string>> find_icon(std::string_view program, const fs::path& file) {
  if (auto ico = vx::codec::icon_of_windows_program(program)) return std::make_pair(*ico, file.filename().string());
  std::vector<fs::path> icons;
  for (const auto& entry : fs::directory_iterator(file.parent_path()))
    if (entry.is_regular_file() && ascii_lower(entry.path().extension().string()) == ".ico")
      icons.push_back(entry.path());
  // Any .ico whose stem equals the program's stem, ignoring case, sorts before all others, and the
  // rest go by path; for Game.exe beside a.ico and game.ICO, game.ICO is taken.
  std::sort(icons.begin(), icons.end(), [&file](const fs::path& a, const fs::path& b) {
    bool a_named = ascii_lower(a.stem().string()) == ascii_lower(file.stem().string());
    bool b_named = ascii_lower(b.stem().string()) == ascii_lower(file.stem().string());
    return a_named != b_named ? a_named : a < b;
  });
  if (icons.empty()) return std::nullopt;
  return std::make_pair(read_bytes(icons.front()), icons.front().filename().string());
}

// A value of a .desktop file: backslashes and line breaks escaped.
std::string desktop_value(const std::string& text) {
  std::string out;
  for (char c : text) {
    // Only these four characters are escaped; all other bytes, UTF-8 included, pass through
    // unchanged.
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else if (c == '\t') out += "\\t";
    else out += c;
  }
  return out;
}

// The program path of an Exec line: quoted, with the characters that are
// special inside quotes escaped and "%" doubled (field codes).
std::string exec_argument(const std::string& path) {
  std::string quoted = "\"";
  for (char c : path) {
    // The argument is escaped here and then escaped again by desktop_value, so each backslash
    // added here is doubled; a path a$b ends up as "a\\$b" in the file.
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    // A percent sign is doubled so it is not read as a field code: 50% becomes 50%%.
    if (c == '%') quoted += '%';
    quoted += c;
  }
  return desktop_value(quoted + "\"");
}

// Path= gives the program's own folder as the folder it starts in. The Icon line is written only
// when an icon path is given.
std::string desktop_entry(const std::string& name, const fs::path& program, const std::optional<fs::path>& icon) {
  std::string entry = "[Desktop Entry]\nType=Application\nName=" + desktop_value(name) +
                      "\nExec=" + exec_argument(program.string()) +
                      "\nPath=" + desktop_value(program.parent_path().string()) + "\n";
  if (icon) entry += "Icon=" + desktop_value(icon->string()) + "\n";
  return entry + "Terminal=false\nCategories=Game;\n";
}

}  // namespace

int convert_command(const Args& args) {
  // Both paths are made absolute and normal, so the check below and the launcher's Exec and Path
  // lines use full paths.
  const fs::path file = fs::absolute(args.need_positional(0, "GAME.exe")).lexically_normal();
  const fs::path output = fs::absolute(args.need_option("-o", "OUTPUT")).lexically_normal();
  // None of what convert writes may be the game's own file.
  for (const fs::path& written : {output, fs::path(output.string() + ".png"), fs::path(output.string() + ".desktop")}) {
    // With the error_code form, a file that does not exist yet gives false instead of throwing, so
    // only an existing file that is the game itself stops the command.
    std::error_code ec;
    if (fs::equivalent(file, written, ec)) throw ToolError(written.string() + " would replace " + file.string());
  }
  // Mapped, not read: a game file of gigabytes costs no copy.
  const std::optional<vx::platform::MappedFile> mapped = vx::platform::MappedFile::open(file.string());
  if (!mapped) throw ToolError("cannot read " + file.string());
  const std::string_view program = mapped->bytes();
  // A program with nothing appended is reported and ends with status 2, without an exception and
  // before anything is written.
  std::optional<std::string_view> game = appended_game(program, file.string());
  if (!game) {
    std::fprintf(stderr, "vxtool convert: %s: no game is appended to this file\n", file.c_str());
    return 2;
  }
  // engine_for_packaging throws when the engine is unusable, so in that case no file at all is
  // written.
  write_packaged_game(engine_for_packaging(args), output, *game);
  std::printf("wrote %s\n", output.c_str());

  std::optional<fs::path> icon_path;
  if (auto icon = find_icon(program, file)) {
    std::optional<vx::codec::ArgbPixels> image = vx::codec::decode_icon(icon->first);
    // An icon that does not decode, or that encodes to nothing, leaves icon_path empty, so neither
    // launcher gets an Icon line.
    std::string png = image ? vx::codec::encode_png(image->view(), true) : "";
    if (png.empty()) {
      std::printf("no icon: the icon of %s cannot be read\n", icon->second.c_str());
    } else {
      icon_path = output.string() + ".png";
      write_bytes(*icon_path, png);
      std::printf("wrote %s (%dx%d, the icon of %s)\n", icon_path->c_str(), image->width, image->height,
                  icon->second.c_str());
    }
  } else {
    std::printf("no icon: %s has no icon resource and its folder no .ico file\n", file.filename().c_str());
  }

  const fs::path desktop = output.string() + ".desktop";
  const std::string title = game_title(program, *game, file);
  write_bytes(desktop, desktop_entry(title, output, icon_path));
  // The launcher is given the execute bit as well as read permission.
  chmod(desktop.c_str(), 0755);
  std::printf("wrote %s\n", desktop.c_str());
  if (std::optional<fs::path> library = copy_compat_library(find_engine(args), output.parent_path()))
    std::printf("copied %s beside it (the Windows libraries for ffi)\n", library->filename().c_str());

  if (!args.has("--no-assets")) {
    const fs::path own_name = file.filename();
    // Every file of the game's folder is copied except the program itself and Windows .exe and
    // .dll files; the count returned is only printed.
    size_t copied = copy_game_files(file.parent_path(), output.parent_path(), [&own_name](const fs::path& relative) {
      return relative != own_name && !is_windows_binary(relative);
    });
    if (copied > 0) std::printf("copied %zu files of %s beside it\n", copied, file.parent_path().c_str());
  }

  if (args.has("--deb")) {
    const std::string program_name = output.filename().string();
    // The packaged launcher names the icon by the path the package installs it to, and only when a
    // PNG was written here.
    const std::optional<fs::path> installed_icon =
        icon_path ? std::optional<fs::path>("/usr/share/pixmaps/" + package_name(program_name) + ".png") : std::nullopt;
    const fs::path deb = output.string() + ".deb";
    // The output's folder is packaged as the game folder, and the launcher's Exec line points at
    // /usr/share/games/NAME/NAME rather than at the local output.
    write_debian_package({output.parent_path(), program_name, title, icon_path, deb},
                         desktop_entry(title, installed_folder(program_name) / program_name, installed_icon));
    std::printf("wrote %s (package %s)\n", deb.c_str(), package_name(program_name).c_str());
  }
  return 0;
}

}  // namespace vxtool
