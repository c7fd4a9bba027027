// vxengine: runs a game from a folder (debug mode, three command-line items
// from the editor) or from the bundle appended to this executable.
#include <csignal>
#include <cstdlib>

#include "boot/engine_lifetime.h"
#include "format/base64.h"
#include "boot/command_line.h"
#include "boot/startup.h"
#include "platform/close_signals.h"
#include "platform/files.h"
#include "platform/heap_settings.h"
#include "platform/library_shutdown.h"
#include "platform/process_resources.h"
#include "script/script_host.h"

int main(int argc, char** argv) {
  vx::platform::configure_heap();
  vx::platform::raise_descriptor_limit();
  // An editor that stops reading must not kill the game, and a file-size
  // limit makes a write fail instead of ending the process.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  vx::platform::install_close_signal_handlers();
  vx::boot::create_module_states();
  // Exit handlers run last-registered first: the engine's objects go before
  // the libraries under them.
  std::atexit(vx::platform::release_shared_libraries);
  std::atexit(vx::boot::destroy_module_states_at_exit);

  // An executable that carries a game always runs it, and so does a game
  // file named by `vxtool play`: debug mode, which deletes the file its
  // second item names, is for the bare engine only.
  const bool playing_a_file = vx::platform::game_file_given();
  std::optional<vx::boot::OwnBundle> own = vx::boot::find_own_bundle();
  std::vector<std::string> items = vx::boot::split_command_line(vx::boot::join_arguments(argc, argv));
  if (!own && !playing_a_file && items.size() == 3) {
    vx::script::ScriptHost& host = vx::script::host();
    host.editor.open(vx::platform::EditorChannel::parse_handle(items[0]));
    host.debug = true;
    host.project_directory = vx::format::base64_decode(items[2]);
    vx::boot::debug_start(vx::format::base64_decode(items[1]));
  } else {
    vx::boot::packaged_start(std::move(own));
  }
  vx::boot::shut_down();
  return vx::boot::exit_status();
}
