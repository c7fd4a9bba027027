// libFuzzer target: what loadpic reads from an animation pack: a frame
// between any start and end (the script passes both), turned into the
// pixels of a texture with a colour key.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/texture_image.h"
#include "pack/animation_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzedDataProvider in(data, size);
  const int32_t start = in.ConsumeIntegral<int32_t>();
  const int32_t end = in.ConsumeIntegral<int32_t>();
  const uint32_t key = in.ConsumeIntegral<uint32_t>();
  vx::pack::MemoryStore pack(in.ConsumeRemainingBytesAsString());

  const std::string frame = vx::pack::read_animation_frame(pack, start, end);
  if (static_cast<int64_t>(frame.size()) > pack.size()) __builtin_trap();
  vx::engine::texture_image(frame, key);

  const vx::pack::OpenedAnimationPack opened = vx::pack::check_animation_pack(pack, "");
  for (int i = 0; i < opened.index.count() && i < 8; ++i)
    vx::engine::texture_image(vx::pack::read_animation_frame(pack, opened.index.starts[i], opened.index.ends[i]), key);
  return 0;
}
