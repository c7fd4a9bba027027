// Memory in whole huge pages, all in place from the start. Many buffers
// written a little at a time in turn (the sound streams' rings of decoded
// frames) spread over more 4 KB pages than the processor's address cache
// (TLB) holds, and in a virtual machine each miss walks two sets of page
// tables; with 2 MB pages a few entries cover them all. Mapping the block
// populated also spares a page fault at each first write, on whichever
// thread makes it.
#pragma once
#include <cstddef>

namespace vx::platform {

class HugePageBlock {
 public:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;

  // `bytes` (a multiple of kHugePage) of zeroed memory starting on a huge
  // page, backed by huge pages where the system gives them (else by small
  // ones); throws std::bad_alloc when there is no memory.
  explicit HugePageBlock(std::size_t bytes);
  ~HugePageBlock();
  HugePageBlock(const HugePageBlock&) = delete;
  HugePageBlock& operator=(const HugePageBlock&) = delete;

  void* data() const { return data_; }

 private:
  void* data_;
  std::size_t bytes_;
};

}  // namespace vx::platform
