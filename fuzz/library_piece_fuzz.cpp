// libFuzzer target: any bytes as a game bundle's block: split into pieces,
// each piece read as the archive of a support library whose entries are
// decoded and kept in a script store, as start-up does before running them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "boot/bundle.h"
#include "format/compressed_block.h"
#include "format/keys.h"
#include "format/script_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string inflated = vx::format::decompress(bytes);
  vx::format::ScriptStore store;
  for (const std::string* block : {&bytes, &inflated}) {
    for (std::string_view piece_bytes : vx::boot::split_pieces(*block)) {
      vx::format::Archive piece;
      if (!piece.load(piece_bytes)) continue;
      const std::string library = piece.get_text("Libname_");
      for (int64_t pos = 1; pos <= piece.count(); ++pos) {
        const std::string name = piece.name_at(pos);
        store.add(name, vx::boot::decode_chunk(piece.get_bytes_at(pos), vx::format::keys::kLibrary));
        store.set_note(name, library);
      }
    }
  }
  for (int64_t pos = 1; pos <= store.count(); ++pos) store.get_bytes(store.name_at(pos));
  return 0;
}
