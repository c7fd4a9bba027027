#include "sound/ring_memory.h"

#include <algorithm>
#include <new>

#include "platform/huge_page_block.h"

namespace vx::sound {

using platform::HugePageBlock;

struct RingMemory::Block {
  explicit Block(size_t slot_bytes) : memory(HugePageBlock::kHugePage), slot_bytes(slot_bytes),
                                       used(HugePageBlock::kHugePage / slot_bytes, false) {}
  char* start() const { return static_cast<char*>(memory.data()); }
  bool holds(const float* data) const {
    const char* at = reinterpret_cast<const char*>(data);
    return at >= start() && at < start() + HugePageBlock::kHugePage;
  }

  HugePageBlock memory;
  size_t slot_bytes;
  std::vector<bool> used;
  size_t in_use = 0;
};

RingMemory::RingMemory() = default;

RingMemory::~RingMemory() = default;

std::unique_ptr<RingMemory::Slot> RingMemory::take(size_t floats) {
  constexpr size_t kCacheLine = 64;
  const size_t bytes = (floats * sizeof(float) + kCacheLine - 1) / kCacheLine * kCacheLine;
  if (bytes > HugePageBlock::kHugePage) throw std::bad_alloc();
  std::lock_guard<std::mutex> lock(mutex_);
  auto block = std::find_if(blocks_.begin(), blocks_.end(), [&](const std::unique_ptr<Block>& b) {
    return b->slot_bytes == bytes && b->in_use < b->used.size();
  });
  if (block == blocks_.end()) block = blocks_.insert(blocks_.end(), std::make_unique<Block>(bytes));
  Block& b = **block;
  const size_t slot = static_cast<size_t>(std::find(b.used.begin(), b.used.end(), false) - b.used.begin());
  b.used[slot] = true;
  ++b.in_use;
  return std::make_unique<Slot>(this, reinterpret_cast<float*>(b.start() + slot * b.slot_bytes));
}

void RingMemory::give_back(float* data) {
  std::unique_ptr<Block> emptied;  // unmapped after the lock is released
  std::lock_guard<std::mutex> lock(mutex_);
  auto block = std::find_if(blocks_.begin(), blocks_.end(), [&](const std::unique_ptr<Block>& b) { return b->holds(data); });
  if (block == blocks_.end()) return;
  Block& b = **block;
  b.used[static_cast<size_t>(reinterpret_cast<char*>(data) - b.start()) / b.slot_bytes] = false;
  if (--b.in_use == 0) {
    emptied = std::move(*block);
    blocks_.erase(block);
  }
}

}  // namespace vx::sound
