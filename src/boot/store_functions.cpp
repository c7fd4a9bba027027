#include "boot/store_functions.h"

#include "boot/bundle.h"
#include "format/keys.h"
#include "script/args.h"
#include "script/error_report.h"
#include "script/lua_state.h"
#include "script/script_host.h"

namespace vx::boot {
namespace {

// Reports the error a failed chunk left on the stack and removes it: these
// functions give the script no results.
void report_chunk_error(lua_State* L) {
  script::error_check(L);
  lua_pop(L, 1);
}

}  // namespace

int libdofile(lua_State* L) {
  std::string name = script::arg_text(L, 1);
  const format::ScriptStore& store = script::host().library_store;
  if (!script::run_chunk(L, store.get_bytes(name), store.get_note(name) + name)) report_chunk_error(L);
  return 0;
}

int require_l(lua_State* L) {
  std::string name = script::arg_text(L, 1);
  std::string chunk = decode_chunk(script::host().game_store.get_bytes(name), format::keys::kGame);
  if (!script::run_chunk(L, chunk, name)) report_chunk_error(L);
  return 0;
}

void install_require_override(lua_State* L) {
  script::run_chunk(L,
                    "require_ = require\r\nfunction require (lb_) \r\n\tif(lb_ == \"ffi\") then \t\r\n\t\treturn "
                    "require_(lb_)\r\n\telse \r\n\t\trequireL(lb_)\r\n\tend \r\nend",
                    "vxrequire");
}

}  // namespace vx::boot
