// A converted game as a Debian package, so a player installs it with the
// desktop's package tool: the game's folder under /usr/share/games/NAME,
// its launcher under /usr/share/applications and its icon under
// /usr/share/pixmaps. Written with dpkg-deb.
#pragma once
#include <optional>
#include <string>

#include "cli.h"

namespace vxtool {

struct DebianPackage {
  fs::path game_folder;              // the converted game's folder, as written
  std::string program;               // the game's file name in it
  std::string title;                 // UTF-8, for the launcher and the description
  std::optional<fs::path> icon;      // a PNG
  fs::path output;                   // the .deb to write
};

// The folder the package installs the game into.
fs::path installed_folder(const std::string& program);

// The package's name, made from the program's file name (Debian allows
// lower-case letters, digits and "+-."); also the name of the launcher and
// the icon it installs (/usr/share/pixmaps/NAME.png).
std::string package_name(const std::string& program);

// Writes the package; `launcher` is the .desktop text for the installed
// game. A ToolError when dpkg-deb is missing or fails.
void write_debian_package(const DebianPackage& package, const std::string& launcher);

}  // namespace vxtool
