// Memory for the raw addresses that scripts ask for (to hand to interfaces
// that take pointers). A cell or text copy stays valid for the rest of the
// run. Equal requests share one copy, so asking again and again does not
// grow memory; a copy that was written through its address is no longer
// shared and the next request gets a fresh one.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::util {

class AddressPool {
 public:
  // A 32-bit cell holding `value`.
  int32_t* integer_cell(int32_t value);
  // A zero-terminated copy of `text` (which holds no zero byte).
  const char* text_copy(std::string_view text);

 private:
  std::map<int32_t, int32_t*> integers_;
  std::map<std::string, char*, std::less<>> texts_;
  std::vector<std::unique_ptr<int32_t>> integer_cells_;
  std::vector<std::unique_ptr<char[]>> text_copies_;
};

}  // namespace vx::util
