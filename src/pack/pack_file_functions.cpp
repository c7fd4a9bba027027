// Script functions of pack files: Init_pack gives out a handle of a new
// pack-file object; the others work on the object of their first argument.
// Handles outside the table do nothing and give nil or false.
#include "format/archive.h"
#include "format/rc4.h"
#include "pack/families.h"
#include "pack/pack_state.h"
#include "script/args.h"
#include "script/debug_output.h"

namespace vx::pack {
namespace {

PackFile* pack_arg(lua_State* L) { return script::handle_arg(L, 1, pack::state().pack_files); }

int init_pack(lua_State* L) {
  script::push_int(L, pack::state().pack_files.create());
  return 1;
}

int create_pack(lua_State* L) {
  if (PackFile* pack = pack_arg(L)) pack->create(script::arg_text(L, 2));
  return 0;
}

int open_pack(lua_State* L) {
  PackFile* pack = pack_arg(L);
  script::push_bool(L, pack && pack->open(script::arg_text(L, 2)));
  return 1;
}

int read_text_pack(lua_State* L) {
  PackFile* pack = pack_arg(L);
  script::push_text_or_nil(L, pack ? pack->read_text(script::arg_text(L, 2)) : std::string());
  return 1;
}

int write_text_pack(lua_State* L) {
  if (PackFile* pack = pack_arg(L)) pack->add_text(script::arg_text(L, 2), script::arg_text(L, 3));
  return 0;
}

int read_text_pack_p(lua_State* L) {
  PackFile* pack = pack_arg(L);
  std::string text;
  if (pack) text = format::rc4(pack->read_bytes(script::arg_text(L, 2)), script::arg_text(L, 3));
  script::push_text_or_nil(L, format::text_of(text));
  return 1;
}

int write_text_pack_p(lua_State* L) {
  if (PackFile* pack = pack_arg(L))
    pack->add_bytes(script::arg_text(L, 2), format::rc4(script::arg_text(L, 4), script::arg_text(L, 3)));
  return 0;
}

int there_exist_pack(lua_State* L) {
  PackFile* pack = pack_arg(L);
  script::push_bool(L, pack && pack->contains(script::arg_text(L, 2)));
  return 1;
}

int save_pack(lua_State* L) {
  PackFile* pack = pack_arg(L);
  if (pack && !pack->save()) script::report_failed_write(pack->path());
  return 0;
}

int close_pack(lua_State* L) {
  if (PackFile* pack = pack_arg(L)) pack->close();
  return 0;
}

const script::ScriptFunction kFunctions[] = {
    {"Init_pack", init_pack, 1},
    {"Create_pack", create_pack, 0},
    {"Open_pack", open_pack, 1},
    {"ReadText_pack", read_text_pack, 1},
    {"WriteText_pack", write_text_pack, 0},
    {"ReadText_pack_p", read_text_pack_p, 1},
    {"WriteText_pack_p", write_text_pack_p, 0},
    {"ThereExist_pack", there_exist_pack, 1},
    {"Save_pack", save_pack, 0},
    {"Close_pack", close_pack, 0},
};

}  // namespace

script::ScriptFunctions pack_file_functions() { return kFunctions; }

}  // namespace vx::pack
