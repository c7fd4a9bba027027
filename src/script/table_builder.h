// A helper that builds or reads one Lua table on the stack of a state,
// addressed by its absolute stack index. Map loading returns its results
// through it.
#pragma once
#include <lua.hpp>

#include <string>
#include <string_view>

namespace vx::script {

class TableBuilder {
 public:
  explicit TableBuilder(lua_State* L) : L_(L) {}

  // A new empty table on top of the stack; returns its index.
  int create();
  // Refers to the table at `index` (negative counts from the top); raises
  // the standard error when no table is there.
  void attach(int index);
  int index() const;
  // Pushes a copy of the table (to return it as a result).
  void push() const;

  void set(std::string_view key, std::string_view text) const;
  void set(std::string_view key, double number) const;
  void set(std::string_view key, bool value) const;
  void set(std::string_view key, void* pointer) const;
  void set(std::string_view key, const TableBuilder& table) const;
  void set(std::string_view key, lua_CFunction function) const;
  void set(double key, std::string_view text) const;
  void set(double key, double number) const;
  void set(double key, const TableBuilder& table) const;
  void set(double key, bool value) const;
  void set(double key, void* pointer) const;

  // Pushes the value and leaves it on the stack.
  void get(std::string_view key) const;
  void get(double key) const;
  std::string get_text(std::string_view key) const;
  double get_number(std::string_view key) const;
  bool get_boolean(std::string_view key) const;
  const void* get_pointer(std::string_view key) const;
  std::string get_text(double key) const;
  double get_number(double key) const;
  bool get_boolean(double key) const;
  const void* get_pointer(double key) const;
  bool is_nil(std::string_view key) const;
  bool is_nil(double key) const;

  // One step of lua_next: 0 starts; returns the stack position of the new key
  // (its value lies above it) or 0 when the table is exhausted.
  int next(int previous_key_position) const;
  // next() with a stored position; true while there are entries.
  bool next_step(int& position) const;

 private:
  void check() const;
  template <typename Push>
  void set_with(std::string_view key, Push push) const;
  template <typename Push>
  void set_with(double key, Push push) const;
  template <typename Read>
  auto read(std::string_view key, Read r) const;
  template <typename Read>
  auto read(double key, Read r) const;

  lua_State* L_;
  int index_ = 0;
};

}  // namespace vx::script
