// The pack module's state: the files of open animation packs, the pack-file
// objects of the scripts, and the one map (with its own pack-file object).
// Script functions reach it through state().
#pragma once
#include <memory>

#include "pack/byte_store.h"
#include "pack/map_data.h"
#include "pack/pack_file.h"
#include "script/handle_table.h"

namespace vx::pack {

struct PackState {
  script::HandleTable<std::unique_ptr<ByteStore>> animation_packs;
  script::HandleTable<PackFile> pack_files;
  MapData map;
};

PackState& state();

// Creates the state (fresh) and destroys it with every pack it holds.
void create_state();
void destroy_state();

}  // namespace vx::pack
