// Where the streams of a mixer keep their rings of decoded frames: slots in
// 2 MB blocks (see platform/mapped_block.h), each block holding rings of one
// size. 32 stereo streams' rings (8.7 MB) in small pages took as much CPU
// again as decoding 32 WAV files, for the address cache misses alone; in
// huge pages they cost little. A mixer's first block stays in small pages
// put in place slot by slot, so that a game with a few streams holds only
// their rings; the blocks made while it exists take huge pages. A block goes
// back to the system when its last ring is given back.
//
// Thread-safe: streams are made and freed outside the mixer's lock.
#pragma once
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace vx::sound {

class RingMemory {
 public:
  // One ring's memory, given back when destroyed.
  class Slot {
   public:
    Slot(RingMemory* owner, float* data) : owner_(owner), data_(data) {}
    ~Slot() { owner_->give_back(data_); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    float* data() const { return data_; }

   private:
    RingMemory* owner_;
    float* data_;
  };

  RingMemory();
  ~RingMemory();  // after every slot was given back

  // Memory for `floats` floats, at most 2 MB, in place but not cleared;
  // throws std::bad_alloc when there is none.
  std::unique_ptr<Slot> take(size_t floats);

 private:
  struct Block;
  void give_back(float* data);

  std::mutex mutex_;
  std::vector<std::unique_ptr<Block>> blocks_;
};

}  // namespace vx::sound
