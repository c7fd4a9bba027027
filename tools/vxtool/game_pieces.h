// Library pieces and game archives built from folders, as the maker's editor
// writes them into bundles and library files.
#pragma once
#include <string>
#include <vector>

#include "cli.h"

namespace vxtool {

// A library folder: Lib_Main_.lua is the main chunk, every other .lua file a
// class file named by its file name without ".lua"; the folder name is the
// library's display name. Chunks are encrypted with the library key unless
// they are bytecode. Pieces never contain the separator "|_|": source chunks
// get leading blanks until their encryption is free of it, and a piece that
// cannot be mended that way (a name or bytecode holding it) is an error.
std::string library_piece(const fs::path& folder);

// The library file of debug mode: the pieces of `folders` as one compressed block.
std::string library_file(const std::vector<fs::path>& folders);

// Every .lua file of a game folder, named by its relative path without
// ".lua" and with "/" as "." (so main.lua is "main" and require("ui.menu")
// finds ui/menu.lua), encrypted with the game key unless bytecode.
std::string game_archive(const fs::path& folder);

// The library folders named by --lib (in order) and --libs (every subfolder,
// sorted by name).
std::vector<fs::path> library_folders(const Args& args);

}  // namespace vxtool
