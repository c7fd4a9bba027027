#include "platform/heap_settings.h"

#include <malloc.h>

namespace vx {

void configure_heap() {
  // A padded top keeps the driver's per-draw buffers inside memory the heap
  // already holds. Unlike a fixed trim or mmap threshold, the pad leaves the
  // C library's adaptive mmap threshold in force, so a large block (a
  // decoded image) still goes back to the kernel when freed and peak memory
  // stays where it was.
  mallopt(M_TOP_PAD, kHeapTopPad);
}

}  // namespace vx
