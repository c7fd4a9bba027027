// Animation packs from arbitrary bytes: password check, index, every frame.
#include <cstddef>
#include <cstdint>

#include "pack/animation_pack.h"

// Every index entry is read whatever password check result the bytes produce, since the fuzzed
// bytes rarely match "pw".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vx::pack::MemoryStore pack(std::string(reinterpret_cast<const char*>(data), size));
  vx::pack::OpenedAnimationPack opened = vx::pack::check_animation_pack(pack, "pw");
  const vx::pack::AnimationPackIndex& index = opened.index;
  // The four index vectors are parallel, one element per frame. The loop below indexes ends by a
  // position in starts, so any size mismatch traps here first.
  if (index.ends.size() != index.starts.size() || index.first_values.size() != index.starts.size() ||
      index.second_values.size() != index.starts.size())
    __builtin_trap();
  for (int i = 0; i < index.count(); ++i) {
    std::string frame = vx::pack::read_animation_frame(pack, index.starts[i], index.ends[i]);
    // A frame is cut from the pack's bytes, so a frame longer than the whole pack traps, whatever
    // start and end the index gave.
    if (static_cast<int64_t>(frame.size()) > pack.size()) __builtin_trap();
  }
  return 0;
}
