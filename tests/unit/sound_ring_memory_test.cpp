// The memory the streams keep their decoded frames in: slots of several
// sizes from shared blocks, never overlapping, reused after they are given
// back; a request beyond a block is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "sound/ring_memory.h"
#include "sound/stream.h"

using vx::sound::RingMemory;
using vx::sound::Stream;

namespace {

struct Taken {
  std::unique_ptr<RingMemory::Slot> slot;
  size_t floats;
  float mark;
};

void fill(const Taken& t) { std::fill(t.slot->data(), t.slot->data() + t.floats, t.mark); }

bool intact(const Taken& t) {
  return std::all_of(t.slot->data(), t.slot->data() + t.floats, [&](float v) { return v == t.mark; });
}

}  // namespace

TEST(SoundRingMemory, SlotsOfEverySizeStayApartAndAreReused) {
  RingMemory memory;
  std::vector<Taken> taken;
  // Rings of 1, 2 and 8 channels, more of them than one block holds.
  for (int i = 0; i < 40; ++i) {
    const int channels = i % 5 == 0 ? 8 : i % 2 ? 2 : 1;
    const size_t floats = static_cast<size_t>(Stream::kRingFrames + 1) * channels;
    taken.push_back({memory.take(floats), floats, static_cast<float>(i)});
    fill(taken.back());
  }
  for (const Taken& t : taken) ASSERT_TRUE(intact(t)) << t.mark;

  // Give back every other one and take as many again: still all apart.
  for (size_t i = 0; i < taken.size(); i += 2) taken[i].slot.reset();
  for (size_t i = 0; i < taken.size(); i += 2) {
    taken[i].slot = memory.take(taken[i].floats);
    taken[i].mark += 100;
    fill(taken[i]);
  }
  for (const Taken& t : taken) ASSERT_TRUE(intact(t)) << t.mark;

  EXPECT_THROW(memory.take(size_t{1} << 20), std::bad_alloc);  // 4 MB of floats
}
