// A block of memory mapped on its own, starting on a 2 MB boundary, whose
// pages are put in place on request rather than at the first write. Many
// buffers written a little at a time in turn (the sound streams' rings of
// decoded frames) spread over more 4 KB pages than the processor's address
// cache (TLB) holds, and in a virtual machine each miss walks two sets of
// page tables: backed by 2 MB pages, a few entries cover them all. Putting
// pages in place ahead also spares a page fault at each first write, on
// whichever thread makes it.
#pragma once
#include <cstddef>

namespace vx::platform {

class MappedBlock {
 public:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;

  // `bytes` (a multiple of kHugePage) of zeroed memory, none of it in place
  // yet. With `huge_pages` the system is asked to back it with huge pages
  // where it gives them (else small ones serve). Throws std::bad_alloc when
  // there is no address space.
  MappedBlock(std::size_t bytes, bool huge_pages);
  ~MappedBlock();
  MappedBlock(const MappedBlock&) = delete;
  MappedBlock& operator=(const MappedBlock&) = delete;

  void* data() const { return data_; }

  // Puts the pages under [offset, offset + bytes) in place (with huge pages,
  // the whole huge pages they touch). Nothing else may be using those pages
  // (a byte of each may be written).
  void populate(std::size_t offset, std::size_t bytes);

 private:
  char* data_;
  std::size_t bytes_;
};

}  // namespace vx::platform
