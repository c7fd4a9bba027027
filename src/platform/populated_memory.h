// Memory whose pages are all in place from the start. A block that is
// filled a little at a time over a long while (a sound stream's ring of
// decoded frames) would otherwise take a page fault at each new page, one
// kernel entry per 4 KB, on whichever thread writes there first; mapping it
// populated does the same work in one call, several times cheaper.
#pragma once
#include <cstddef>

namespace vx::platform {

class PopulatedMemory {
 public:
  // `bytes` of zeroed memory; throws std::bad_alloc when there is none.
  explicit PopulatedMemory(std::size_t bytes);
  ~PopulatedMemory();
  PopulatedMemory(const PopulatedMemory&) = delete;
  PopulatedMemory& operator=(const PopulatedMemory&) = delete;

  void* data() const { return data_; }

 private:
  void* data_;
  std::size_t bytes_;
};

}  // namespace vx::platform
