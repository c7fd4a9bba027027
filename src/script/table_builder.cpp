/*
 * Wraps one table on a Lua stack, held by its absolute index so values pushed or popped above it
 * never move the reference. Create or attach must come first, and every other member checks again
 * that a table still sits at that index, so a slot that has changed raises the usual Lua type
 * error. Writes push the key, then the value, and store them with lua_settable. Get pushes a
 * value, and the typed getters pop it again so the stack ends as it began. Next walks the entries
 * with lua_next.
 */
#include "script/table_builder.h"

#include "script/args.h"

namespace vx::script {

int TableBuilder::create() {
  lua_createtable(L_, 0, 0);
  index_ = lua_gettop(L_);
  return index_;
}

void TableBuilder::attach(int index) {
  // Turns a relative index into an absolute one so that later pushes don't shift it: with 5 values
  // on the stack, -1 becomes 5 + (-1) + 1 = 5. Positive indices are kept as given.
  index_ = index < 0 ? lua_gettop(L_) + index + 1 : index;
  check();
}

// luaL_checktype raises a Lua error instead of returning when the slot holds no table, so code
// after any check() may assume a table is there.
void TableBuilder::check() const { luaL_checktype(L_, index_, LUA_TTABLE); }

int TableBuilder::index() const {
  check();
  return index_;
}

void TableBuilder::push() const {
  check();
  lua_pushvalue(L_, index_);
}

template <typename Push>
void TableBuilder::set_with(std::string_view key, Push push) const {
  check();
  push_text(L_, key);
  push();
  lua_settable(L_, index_);
}

template <typename Push>
void TableBuilder::set_with(double key, Push push) const {
  check();
  lua_pushnumber(L_, key);
  push();
  lua_settable(L_, index_);
}

void TableBuilder::set(std::string_view key, std::string_view text) const { set_with(key, [&] { push_text(L_, text); }); }
void TableBuilder::set(std::string_view key, double number) const { set_with(key, [&] { lua_pushnumber(L_, number); }); }
void TableBuilder::set(std::string_view key, bool value) const { set_with(key, [&] { push_bool(L_, value); }); }
void TableBuilder::set(std::string_view key, void* pointer) const { set_with(key, [&] { lua_pushlightuserdata(L_, pointer); }); }
// t.index() checks the other table's slot before copying it. A table stored into itself works too,
// because this only pushes another reference to it.
void TableBuilder::set(std::string_view key, const TableBuilder& t) const { set_with(key, [&] { lua_pushvalue(L_, t.index()); }); }
// A C function is stored as a closure with no upvalues.
void TableBuilder::set(std::string_view key, lua_CFunction f) const { set_with(key, [&] { lua_pushcclosure(L_, f, 0); }); }
void TableBuilder::set(double key, std::string_view text) const { set_with(key, [&] { push_text(L_, text); }); }
void TableBuilder::set(double key, double number) const { set_with(key, [&] { lua_pushnumber(L_, number); }); }
void TableBuilder::set(double key, const TableBuilder& t) const { set_with(key, [&] { lua_pushvalue(L_, t.index()); }); }
void TableBuilder::set(double key, bool value) const { set_with(key, [&] { push_bool(L_, value); }); }
void TableBuilder::set(double key, void* pointer) const { set_with(key, [&] { lua_pushlightuserdata(L_, pointer); }); }

void TableBuilder::get(std::string_view key) const {
  check();
  push_text(L_, key);
  // lua_gettable replaces the pushed key with the value, leaving one extra slot that the caller
  // must pop.
  lua_gettable(L_, index_);
}

void TableBuilder::get(double key) const {
  check();
  lua_pushnumber(L_, key);
  lua_gettable(L_, index_);
}

template <typename Read>
auto TableBuilder::read(std::string_view key, Read r) const {
  get(key);
  // The reader sees the value at the top (-1) before it is popped, so what it returns must not
  // point into the stack; the getters return copies or plain values.
  auto value = r(-1);
  lua_pop(L_, 1);
  return value;
}

template <typename Read>
auto TableBuilder::read(double key, Read r) const {
  get(key);
  auto value = r(-1);
  lua_pop(L_, 1);
  return value;
}

std::string TableBuilder::get_text(std::string_view key) const { return read(key, [&](int i) { return arg_text(L_, i); }); }
double TableBuilder::get_number(std::string_view key) const { return read(key, [&](int i) { return arg_number(L_, i); }); }
bool TableBuilder::get_boolean(std::string_view key) const { return read(key, [&](int i) { return arg_bool(L_, i); }); }
// lua_topointer gives a light userdata's own pointer and an identity pointer for tables, functions
// and full userdata; other types give null.
const void* TableBuilder::get_pointer(std::string_view key) const { return read(key, [&](int i) { return lua_topointer(L_, i); }); }
std::string TableBuilder::get_text(double key) const { return read(key, [&](int i) { return arg_text(L_, i); }); }
double TableBuilder::get_number(double key) const { return read(key, [&](int i) { return arg_number(L_, i); }); }
bool TableBuilder::get_boolean(double key) const { return read(key, [&](int i) { return arg_bool(L_, i); }); }
const void* TableBuilder::get_pointer(double key) const { return read(key, [&](int i) { return lua_topointer(L_, i); }); }
// A missing key also reads as nil, so this cannot tell an absent entry from an unset one.
bool TableBuilder::is_nil(std::string_view key) const { return read(key, [&](int i) { return lua_isnil(L_, i) != 0; }); }
bool TableBuilder::is_nil(double key) const { return read(key, [&](int i) { return lua_isnil(L_, i) != 0; }); }

int TableBuilder::next(int previous_key_position) const {
  // Example: table at 1, the first step pushes nil, lua_next leaves the key at 2 and the value at
  // 3, and 2 is returned. The next call cuts the stack back to 2 so that key is on top again, as
  // lua_next requires. Anything pushed above the key between steps is dropped. When lua_next
  // returns 0 it has popped the key, so the stack ends where the walk began.
  check();
  if (previous_key_position == 0) lua_pushnil(L_);
  else lua_settop(L_, previous_key_position);
  if (lua_next(L_, index_) == 0) return 0;
  return lua_gettop(L_) - 1;
}

// Starting with position 0, a loop `while (next_step(p))` visits each entry with its key at p and
// its value at p + 1.
bool TableBuilder::next_step(int& position) const {
  position = next(position);
  return position != 0;
}

}  // namespace vx::script
