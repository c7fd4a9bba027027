#include "platform/heap_settings.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace vx::platform {

void configure_heap() {
  // glibc adapts its thresholds: when a block it had mapped on its own is
  // freed, blocks up to that size come from the heap from then on, and the
  // heap top is given back only beyond twice that size. Freeing one block
  // of almost 32 MB now keeps the driver's per-draw buffers and decoded
  // images (a 2048 x 2048 image is 16 MB) in memory the heap already holds.
  // A smaller start (4 MB) left the heap top at about twice an image, so
  // every PNG load grew and trimmed it. Setting the thresholds with mallopt
  // instead would switch the adaptation off, and then every decoded image
  // is mapped, faulted and unmapped anew on each load. The block is never
  // touched, so it costs one mapping and no memory.
  void* volatile block = std::malloc(kHeapStartingMapSize);
  std::free(block);
}

void advise_huge_pages(void* block, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = 2 << 20;
  if (!block || bytes < 2 * kHugePage) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);  // only a hint
}

}  // namespace vx::platform
