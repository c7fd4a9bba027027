/*
 * Keeps a text note on each archive entry looked up by name; numbers go in through number_to_text
 * and come back through leading_number.
 */
#include "format/script_store.h"

#include "format/number_text.h"

namespace vx::format {

bool ScriptStore::set_note(std::string_view name, std::string_view text) {
  Entry* e = find(name);
  // A name without an entry changes nothing and returns false; reading it gives an empty note,
  // hence the number 0.
  if (!e) return false;
  e->note = std::string(text_of(text));
  return true;
}

bool ScriptStore::set_note_number(std::string_view name, double value) {
  return set_note(name, number_to_text(value));
}

std::string ScriptStore::get_note(std::string_view name) const {
  const Entry* e = find(name);
  return e ? e->note : std::string();
}

double ScriptStore::get_note_number(std::string_view name) const { return leading_number(get_note(name)); }

}  // namespace vx::format
