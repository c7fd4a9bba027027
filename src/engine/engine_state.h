// The one engine state of the process: run mode, editor channel, script
// state, script stores and everything the subsystems keep for the whole run.
// Script functions are closures without upvalues, so they reach it through
// engine(). It is created at start-up and destroyed at exit.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "boot/script_store.h"
#include "platform/editor_channel.h"
#include "script/handle_table.h"
#include "text/bitmap_font.h"
#include "text/texture_text.h"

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

  // Text: bitmap-font text objects and texture-text objects of the scripts.
  HandleTable<text::BitmapFont> bitmap_fonts;
  HandleTable<text::TextureText> texture_texts;

  // Window (set when the game creates it).
  bool window_created = false;
  bool close_requested = false;
};

EngineState& engine();

// Creates the state (fresh, zeroed) and destroys it. Tests create one per case.
void create_engine_state();
void destroy_engine_state();

}  // namespace vx
