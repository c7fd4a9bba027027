// The one engine state of the process: run mode, editor channel, script
// state, script stores and everything the subsystems keep for the whole run.
// Script functions are closures without upvalues, so they reach it through
// engine(). It is created at start-up and destroyed at exit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "boot/script_store.h"
#include "pack/byte_store.h"
#include "pack/map_data.h"
#include "pack/pack_file.h"
#include "platform/editor_channel.h"
#include "script/handle_table.h"

struct lua_State;

namespace vx {

struct EngineState {
  // Run mode (set by start-up).
  bool debug = false;
  EditorChannel editor;
  std::string project_directory;  // GBK, debug mode only

  // Script host.
  lua_State* L = nullptr;
  ScriptStore library_store;
  ScriptStore game_store;

  // Error reporting.
  bool translate_errors = true;
  bool report_with_message_box = false;

  // Window (set when the game creates it).
  bool window_created = false;
  bool close_requested = false;

  // Packs and maps: files of open animation packs, the pack-file objects of
  // the scripts, and the one map (with its own pack-file object).
  HandleTable<std::unique_ptr<ByteStore>> animation_packs;
  HandleTable<PackFile> pack_files;
  MapData map;
};

EngineState& engine();

// Creates the state (fresh, zeroed) and destroys it. Tests create one per case.
void create_engine_state();
void destroy_engine_state();

}  // namespace vx
