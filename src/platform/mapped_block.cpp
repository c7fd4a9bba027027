#include "platform/mapped_block.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

namespace vx::platform {

// Mapped with a huge page to spare; the parts before and after the aligned
// block are given back.
MappedBlock::MappedBlock(std::size_t bytes, bool huge_pages) : bytes_(bytes) {
  void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
  if (aligned > start) munmap(mapped, aligned - start);
  if (const std::uintptr_t tail = start + kHugePage - aligned) munmap(reinterpret_cast<void*>(aligned + bytes), tail);
  data_ = reinterpret_cast<char*>(aligned);
  if (huge_pages) madvise(data_, bytes, MADV_HUGEPAGE);  // only a hint
}

MappedBlock::~MappedBlock() { munmap(data_, bytes_); }

void MappedBlock::populate(std::size_t offset, std::size_t bytes) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const std::size_t first = offset / page * page;
  const std::size_t end = offset + bytes;
#ifdef MADV_POPULATE_WRITE
  if (madvise(data_ + first, end - first, MADV_POPULATE_WRITE) == 0) return;
#endif
  // Kernels before 5.14: a write to each page puts it in place. The caller
  // owns the pages the range touches, so the write meets no one's data.
  for (std::size_t at = first; at < end; at += page) static_cast<volatile char*>(data_)[at] = 0;
}

}  // namespace vx::platform
