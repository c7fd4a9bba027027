// vxengine: runs a game from a folder (debug mode, three command-line items
// from the editor) or from the bundle appended to this executable.
#include <csignal>
#include <cstdlib>

#include "boot/base64.h"
#include "boot/command_line.h"
#include "boot/startup.h"
#include "engine/engine_state.h"
#include "platform/close_signals.h"
#include "platform/library_shutdown.h"

int main(int argc, char** argv) {
  // An editor that stops reading must not kill the game.
  std::signal(SIGPIPE, SIG_IGN);
  vx::install_close_signal_handlers();
  vx::create_engine_state();
  // Exit handlers run last-registered first: the engine's objects go before
  // the libraries under them.
  std::atexit(vx::release_shared_libraries);
  std::atexit(vx::destroy_engine_state);

  std::vector<std::string> items = vx::split_command_line(vx::join_arguments(argc, argv));
  if (items.size() == 3) {
    vx::EngineState& state = vx::engine();
    state.editor.open(vx::EditorChannel::parse_handle(items[0]));
    state.debug = true;
    state.project_directory = vx::base64_decode(items[2]);
    vx::debug_start(vx::base64_decode(items[1]));
  } else {
    vx::packaged_start();
  }
  return 0;
}
