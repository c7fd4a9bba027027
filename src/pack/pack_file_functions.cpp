// Script functions of pack files: Init_pack gives out a handle of a new
// pack-file object; the others work on the object of their first argument.
// Handles outside the table do nothing and give nil or false.
#include "format/archive.h"
#include "format/rc4.h"
#include "engine/engine_state.h"
#include "script/args.h"
#include "script/families.h"

namespace vx {
namespace {

PackFile* pack_arg(lua_State* L) { return engine().pack_files.find(script::arg_int(L, 1)); }

// A text result, nil when it is empty.
int push_text_or_nil(lua_State* L, std::string_view text) {
  if (text.empty()) lua_pushnil(L);
  else script::push_text(L, text);
  return 1;
}

int init_pack(lua_State* L) {
  script::push_int(L, engine().pack_files.create());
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
  return push_text_or_nil(L, pack ? pack->read_text(script::arg_text(L, 2)) : std::string());
}

int write_text_pack(lua_State* L) {
  if (PackFile* pack = pack_arg(L)) pack->add_text(script::arg_text(L, 2), script::arg_text(L, 3));
  return 0;
}

int read_text_pack_p(lua_State* L) {
  PackFile* pack = pack_arg(L);
  std::string text;
  if (pack) text = rc4(pack->read_bytes(script::arg_text(L, 2)), script::arg_text(L, 3));
  return push_text_or_nil(L, text_of(text));
}

int write_text_pack_p(lua_State* L) {
  if (PackFile* pack = pack_arg(L))
    pack->add_bytes(script::arg_text(L, 2), rc4(script::arg_text(L, 4), script::arg_text(L, 3)));
  return 0;
}

int there_exist_pack(lua_State* L) {
  PackFile* pack = pack_arg(L);
  script::push_bool(L, pack && pack->contains(script::arg_text(L, 2)));
  return 1;
}

int save_pack(lua_State* L) {
  if (PackFile* pack = pack_arg(L)) pack->save();
  return 0;
}

int close_pack(lua_State* L) {
  if (PackFile* pack = pack_arg(L)) pack->close();
  return 0;
}

const script::ScriptFunction kFunctions[] = {
    {"Init_pack", init_pack},
    {"Create_pack", create_pack},
    {"Open_pack", open_pack},
    {"ReadText_pack", read_text_pack},
    {"WriteText_pack", write_text_pack},
    {"ReadText_pack_p", read_text_pack_p},
    {"WriteText_pack_p", write_text_pack_p},
    {"ThereExist_pack", there_exist_pack},
    {"Save_pack", save_pack},
    {"Close_pack", close_pack},
};

}  // namespace

script::ScriptFunctions pack_file_functions() { return kFunctions; }

}  // namespace vx
