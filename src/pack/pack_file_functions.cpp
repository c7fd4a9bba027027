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
    /// args: –
    /// results: handle
    /// zh: 新建资源包对象。
    /// en: Makes a new pack-file object.
    {"Init_pack", init_pack, 1},
    /// args: handle, path: text
    /// results: none
    /// zh: 新建资源包，准备写入；已有的同名文件在保存时才被替换。
    /// en: Starts a new pack for writing; an existing file of that name is replaced when the pack is saved.
    {"Create_pack", create_pack, 0},
    /// args: handle, path: text
    /// results: boolean
    /// zh: 打开已有的资源包文件以读取条目。
    /// en: Opens an existing pack file to read its entries.
    {"Open_pack", open_pack, 1},
    /// args: handle, name: text
    /// results: text or nil
    /// zh: 读取条目的文本；没有或为空时返回 nil。
    /// en: The entry's text; nil when missing or empty.
    {"ReadText_pack", read_text_pack, 1},
    /// args: handle, name: text, text: text
    /// results: none
    /// zh: 加入一个文本条目。
    /// en: Adds a text entry.
    {"WriteText_pack", write_text_pack, 0},
    /// args: handle, name: text, password: text
    /// results: text or nil
    /// zh: 读取以密码加密的条目并解密。
    /// en: Reads and decrypts an entry written with a password.
    {"ReadText_pack_p", read_text_pack_p, 1},
    /// args: handle, name: text, password: text, text: text
    /// results: none
    /// zh: 以密码加密（RC4）后加入文本条目。
    /// en: Adds a text entry encrypted (RC4) with the password.
    {"WriteText_pack_p", write_text_pack_p, 0},
    /// args: handle, name: text
    /// results: boolean
    /// zh: 是否有该名称的条目。
    /// en: Whether an entry of that name exists.
    {"ThereExist_pack", there_exist_pack, 1},
    /// args: handle
    /// results: none
    /// zh: 写出索引，保存资源包（整个文件原子替换；此前写入的条目只在内存中）。
    /// en: Writes the index and so saves the pack (the file is replaced whole; entries written before wait in memory).
    {"Save_pack", save_pack, 0},
    /// args: handle
    /// results: none
    /// zh: 关闭文件；句柄可再次使用。
    /// en: Closes the file; the handle can be used again.
    {"Close_pack", close_pack, 0},
};

}  // namespace

script::ScriptFunctions pack_file_functions() { return kFunctions; }

}  // namespace vx::pack
