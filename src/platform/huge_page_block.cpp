#include "platform/huge_page_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace vx::platform {

// Mapped with a huge page to spare; the parts before and after the aligned
// block are given back.
HugePageBlock::HugePageBlock(std::size_t bytes) : bytes_(bytes) {
  void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + kHugePage - aligned) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  data_ = reinterpret_cast<void*>(aligned);
  madvise(data_, bytes, MADV_HUGEPAGE);  // only a hint
#ifdef MADV_POPULATE_WRITE
  if (madvise(data_, bytes, MADV_POPULATE_WRITE) == 0) return;
#endif
  // Kernels before 5.14: a write to each page puts it in place.
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  for (std::size_t at = 0; at < bytes; at += page) static_cast<volatile char*>(data_)[at] = 0;
}

HugePageBlock::~HugePageBlock() { munmap(data_, bytes_); }

}  // namespace vx::platform
