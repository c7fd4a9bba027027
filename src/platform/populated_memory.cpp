/*
 * Maps anonymous read-write memory with MAP_POPULATE, throwing std::bad_alloc on failure; the
 * destructor unmaps the same length.
 */
#include "platform/populated_memory.h"

#include <sys/mman.h>

#include <new>

namespace vx::platform {

PopulatedMemory::PopulatedMemory(std::size_t bytes) : bytes_(bytes) {
  data_ = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (data_ == MAP_FAILED) throw std::bad_alloc();
}

PopulatedMemory::~PopulatedMemory() { munmap(data_, bytes_); }

}  // namespace vx::platform
