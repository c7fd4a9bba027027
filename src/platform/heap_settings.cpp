#include "platform/heap_settings.h"

#include <cstdlib>

namespace vx {

void configure_heap() {
  // glibc adapts its thresholds: when a block it had mapped on its own is
  // freed, blocks up to that size come from the heap from then on, and the
  // heap top is given back only beyond twice that size. Freeing one 4 MB
  // block now starts the process where a game would otherwise get only
  // after its first large image: the driver's per-draw buffers stay in the
  // heap. Setting the thresholds with mallopt instead would switch the
  // adaptation off, and then every decoded image is mapped, faulted and
  // unmapped anew on each load (or, with a fixed high threshold, kept in
  // the heap at a higher peak). The block is never touched, so it costs
  // one mapping and no memory.
  void* volatile block = std::malloc(kHeapStartingMapSize);
  std::free(block);
}

}  // namespace vx
