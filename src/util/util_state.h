// The utility module's state: the memory behind the raw addresses given to
// scripts. Script functions reach it through state().
#pragma once
#include "util/address_pool.h"

namespace vx::util {

struct UtilState {
  AddressPool address_pool;
};

UtilState& state();

// Creates the state (fresh) and destroys it, freeing every address given out.
void create_state();
void destroy_state();

}  // namespace vx::util
