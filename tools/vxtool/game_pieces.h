// Library pieces and game archives built from folders, as the maker's editor
// writes them into bundles and library files.
#pragma once
#include <string>
#include <vector>

#include "cli.h"
#include "script/script_source.h"

namespace vxtool {

// How script files become chunks: the reading of their text (UTF-8 sources
// become GBK, as the engine runs them), then, with `compile`, LuaJIT
// bytecode in the engine's format, stripped of line information unless
// `keep_lines`.
struct ScriptOptions {
  vx::script::SourceEncoding encoding = vx::script::SourceEncoding::kAuto;
  bool compile = false;
  bool keep_lines = false;
};

// --encoding gbk|utf8|auto (else VX_SCRIPT_ENCODING, else auto); --bytecode and -g
// where the command declares them.
ScriptOptions script_options(const Args& args);

// A script file's chunk as ScriptOptions says. Compiled chunks are named
// `chunk_name` (GBK), so that errors name them as they name the source.
std::string script_chunk(const fs::path& file, const ScriptOptions& options, const std::string& chunk_name);

// A library folder: Lib_Main_.lua is the main chunk, every other .lua file a
// class file named by its file name without ".lua"; the folder name is the
// library's display name. Chunks are encrypted with the library key unless
// they are bytecode. Pieces never contain the separator "|_|": source chunks
// get leading blanks until their encryption is free of it, and a piece that
// cannot be mended that way (a name or bytecode holding it) is an error.
// Sources saved as UTF-8 are stored as GBK (script_source.h), as the
// engine runs them.
std::string library_piece(const fs::path& folder, const ScriptOptions& options);

// The library file of debug mode: the pieces of `folders` as one compressed block.
std::string library_file(const std::vector<fs::path>& folders, const ScriptOptions& options);

// Every .lua file of a game folder, named by its relative path without
// ".lua" and with "/" as "." (so main.lua is "main" and require("ui.menu")
// finds ui/menu.lua), encrypted with the game key unless bytecode.
std::string game_archive(const fs::path& folder, const ScriptOptions& options);

// The game folder's files that are not scripts, by relative path.
std::vector<fs::path> asset_files(const fs::path& folder);

// The library folders named by --lib (in order) and --libs (every subfolder,
// sorted by name).
std::vector<fs::path> library_folders(const Args& args);

}  // namespace vxtool
