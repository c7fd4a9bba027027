// A script store: an archive container with one note per entry, held in
// memory only (save writes no notes, load leaves every note empty).
#pragma once
#include "format/archive.h"

namespace vx::format {

class ScriptStore : public Archive {
 public:
  bool set_note(std::string_view name, std::string_view text);
  bool set_note_number(std::string_view name, double value);
  std::string get_note(std::string_view name) const;
  double get_note_number(std::string_view name) const;
};

}  // namespace vx::format
