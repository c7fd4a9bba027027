/*
 * Hands out page-rounded ring slots from large mapped blocks and takes them back, under one mutex.
 * take rounds the request up to whole pages, picks the first block of exactly that slot size with
 * a free slot (or appends a new one), populates that slot's pages and marks it used. give_back
 * finds the block whose range holds the pointer, clears the slot's mark, and drops the block once
 * its count reaches zero.
 */
#include "sound/ring_memory.h"

#include <algorithm>
#include <new>

#include "platform/mapped_block.h"

namespace vx::sound {
namespace {

using platform::MappedBlock;

// Slots start on pages of their own: putting one in place touches no other.
constexpr size_t kPage = 4096;

}  // namespace

struct RingMemory::Block {
  Block(size_t slot_bytes, bool huge_pages)
      : memory(MappedBlock::kHugePage, huge_pages), slot_bytes(slot_bytes), used(MappedBlock::kHugePage / slot_bytes, false) {}
  char* start() const { return static_cast<char*>(memory.data()); }
  bool holds(const float* data) const {
    const char* at = reinterpret_cast<const char*>(data);
    return at >= start() && at < start() + MappedBlock::kHugePage;
  }

  MappedBlock memory;
  size_t slot_bytes;
  std::vector<bool> used;
  size_t in_use = 0;
};

RingMemory::RingMemory() = default;

RingMemory::~RingMemory() = default;

std::unique_ptr<RingMemory::Slot> RingMemory::take(size_t floats) {
  // Rounded up to whole pages, so 1000 floats (4000 bytes) take 4096 and 1025 floats (4100 bytes)
  // take 8192.
  const size_t bytes = (floats * sizeof(float) + kPage - 1) / kPage * kPage;
  if (bytes > MappedBlock::kHugePage) throw std::bad_alloc();
  std::lock_guard<std::mutex> lock(mutex_);
  auto block = std::find_if(blocks_.begin(), blocks_.end(), [&](const std::unique_ptr<Block>& b) {
    return b->slot_bytes == bytes && b->in_use < b->used.size();
  });
  // Only the first block, made while the list is empty, asks for small pages.
  if (block == blocks_.end()) block = blocks_.insert(blocks_.end(), std::make_unique<Block>(bytes, !blocks_.empty()));
  Block& b = **block;
  // Always finds a slot: the block either passed the in_use check above or was just made.
  const size_t slot = static_cast<size_t>(std::find(b.used.begin(), b.used.end(), false) - b.used.begin());
  b.memory.populate(slot * b.slot_bytes, b.slot_bytes);
  b.used[slot] = true;
  ++b.in_use;
  return std::make_unique<Slot>(this, reinterpret_cast<float*>(b.start() + slot * b.slot_bytes));
}

void RingMemory::give_back(float* data) {
  std::unique_ptr<Block> emptied;  // unmapped after the lock is released
  std::lock_guard<std::mutex> lock(mutex_);
  auto block = std::find_if(blocks_.begin(), blocks_.end(), [&](const std::unique_ptr<Block>& b) { return b->holds(data); });
  // A pointer no block holds is ignored.
  if (block == blocks_.end()) return;
  Block& b = **block;
  b.used[static_cast<size_t>(reinterpret_cast<char*>(data) - b.start()) / b.slot_bytes] = false;
  if (--b.in_use == 0) {
    emptied = std::move(*block);
    blocks_.erase(block);
  }
}

}  // namespace vx::sound
