// The script-library families, each defined by its module's binding files
// and declared in its families header; registered here in a fixed order.
#pragma once
#include <span>

#include "script/registry.h"

namespace vx::boot {

// A family as registration and the script reference (docs/script-api.md,
// written by tools/script_api_doc) see it.
struct ScriptFamily {
  const char* key;  // the family's section in the reference
  script::ScriptFunctions (*functions)();
};

// The families registered at start-up, in registration order.
std::span<const ScriptFamily> startup_families();

// Registers all families in their fixed order and sets up error reporting.
void register_all_families(lua_State* L);

}  // namespace vx::boot
