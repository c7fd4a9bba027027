/*
 * Vectors own every copy for the run; the maps only point to the copy last handed out for an equal
 * request.
 */
#include "util/address_pool.h"

#include <cstring>

namespace vx::util {

int32_t* AddressPool::integer_cell(int32_t value) {
  int32_t*& cell = integers_[value];
  // A cell written through its address no longer holds value, so a fresh one takes its map slot;
  // the old cell is not freed.
  if (!cell || *cell != value) {
    integer_cells_.push_back(std::make_unique<int32_t>(value));
    cell = integer_cells_.back().get();
  }
  return cell;
}

const char* AddressPool::text_copy(std::string_view text) {
  auto it = texts_.find(text);
  // The copy is reused only if its bytes and terminator are unchanged.
  if (it != texts_.end() && std::memcmp(it->second, text.data(), text.size()) == 0 &&
      it->second[text.size()] == '\0')
    return it->second;
  auto copy = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(copy.get(), text.data(), text.size());
  copy[text.size()] = '\0';
  char* address = copy.get();
  text_copies_.push_back(std::move(copy));
  texts_.insert_or_assign(std::string(text), address);
  return address;
}

}  // namespace vx::util
