#include "boot/startup.h"

#include <cstdlib>

#include "boot/bundle.h"
#include "boot/bundled_files.h"
#include "boot/families.h"
#include "boot/script_library.h"
#include "format/compressed_block.h"
#include "format/keys.h"
#include "boot/store_functions.h"
#include "compat/windows_layer.h"
#include "engine/core.h"
#include "engine/frame_loop.h"
#include "engine/window.h"
#include "textbase/encoding.h"
#include "platform/executable_image.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/save_folder.h"
#include "script/error_report.h"
#include "script/lua_state.h"
#include "script/script_globals.h"
#include "script/script_host.h"
#include "text/error_screen.h"

namespace vx::boot {
namespace {

// Error check after the main script; runs the frame loop when the script
// ran cleanly and opened the window. A failed frame has been reported when
// the loop returns, and exit_status() tells it.
void run_game(lua_State* L) {
  bool reported = script::error_check(L);
  if (!reported && engine::window_created()) engine::enter_frame_loop();
}

// The script state of both run modes, with every family registered and the
// engine's error screen as the display of script errors. Without the
// Windows layer the game's scripts would meet Linux's ffi: the engine says
// why and stops.
lua_State* create_script_host() {
  lua_State* L = script::create_state(/*convert_output=*/true);
  script::set_error_display(text::show_error_screen_in_window);
  std::string error;
  if (!compat::install_windows_layer(L, error)) {
    platform::error_box(textbase::utf8_to_gbk("vxengine: " + error), textbase::gbk("错误"));
    std::exit(EXIT_FAILURE);
  }
  boot::register_all_families(L);
  return L;
}

}  // namespace

void load_library_piece(lua_State* L, std::string_view bytes) {
  format::Archive piece;
  piece.load(bytes);
  const std::string prefix = library_chunk_prefix(piece.get_text("Libname_"));
  format::ScriptStore& store = script::host().library_store;
  for (int64_t pos = 1; pos <= piece.count(); ++pos) {
    std::string name = piece.name_at(pos);
    if (name == "Libname_") continue;
    std::string data = decode_chunk(piece.get_bytes_at(pos), format::keys::kLibrary);
    if (name == "Lib_Main_") {
      script::run_chunk(L, data, prefix + "Lib_Main_");  // a failure stays on the stack
    } else {
      store.add(name, data);
      store.set_note(name, prefix);
    }
  }
}

void debug_start(const std::string& library_file) {
  const std::string folder = platform::current_directory();
  platform::use_save_folder_if_read_only(folder, folder.substr(folder.rfind('/') + 1));
  lua_State* L = create_script_host();
  script::register_family(L, debug_mode_functions());
  script::define_class_helper(L, "");
  script::define_empty_event_functions(L);

  if (std::optional<std::string> file = platform::read_file(library_file)) {
    std::string libraries = format::decompress(*file);
    for (std::string_view piece : split_pieces(libraries)) load_library_piece(L, piece);
    platform::delete_file(library_file);
  }

  script::run_file(L, "main.lua");
  run_game(L);
  script::host().editor.append(textbase::gbk("被调试VX程序运行完毕"));
}

std::optional<OwnBundle> find_own_bundle() {
  std::optional<platform::MappedFile> file = platform::MappedFile::open(platform::game_file_path());
  if (!file) return std::nullopt;
  // The engine's own image never holds the start marker, so the first
  // marker lies behind it; searching from there skips megabytes of code,
  // and a bare engine (debug mode) is not searched at all. Other files (a
  // Windows .exe) have no ELF image and are searched from their first byte.
  std::string_view bytes = file->bytes();
  std::optional<std::string_view> block = find_bundle_block(bytes.substr(platform::executable_image_size(bytes)));
  if (!block) return std::nullopt;
  return OwnBundle{std::move(*file), *block};
}

void packaged_start(std::optional<OwnBundle> own) {
  std::string game_file = platform::game_file_path();
  platform::change_directory(game_file.substr(0, game_file.rfind('/') + 1));
  platform::use_save_folder_if_read_only(game_file.substr(0, game_file.rfind('/') + 1),
                                         game_file.substr(game_file.rfind('/') + 1));
  if (!own) {
    platform::error_box(textbase::gbk("未发现可执行代码!"), textbase::gbk("错误"));
    return;
  }
  std::string bundle = format::decompress(own->block);
  platform::mount_bundled_files(game_file, find_bundled_files(own->file.bytes()));
  own.reset();

  lua_State* L = create_script_host();
  script::define_class_helper(L, "class");
  script::define_empty_event_functions(L);
  script::register_family(L, packaged_mode_functions());
  install_require_override(L);

  std::vector<std::string_view> pieces = split_pieces(bundle);
  for (size_t i = 0; i + 1 < pieces.size(); ++i) load_library_piece(L, pieces[i]);
  bundle.erase(0, static_cast<size_t>(pieces.back().data() - bundle.data()));  // keep the game archive only

  // The game archive becomes the game script store as it is; each script is
  // decrypted when it is fetched (main here, the others by requireL), so
  // data the game never runs costs nothing at start-up.
  format::ScriptStore& scripts = script::host().game_store;
  scripts.load_owned(std::move(bundle));

  // The store stays filled for the whole run, so a require from a frame
  // function loads its module as one from the main script does.
  script::run_chunk(L, decode_chunk(scripts.get_bytes("main"), format::keys::kGame), "main");
  run_game(L);
}

int exit_status() { return script::host().script_error_reported ? 1 : engine::quit_code(); }

void shut_down() {
  if (engine::window_created()) {
    engine::request_close();
    engine::shut_down_window();
  }
}

}  // namespace vx::boot
