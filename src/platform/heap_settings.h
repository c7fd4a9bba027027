// How the C heap of the engine process behaves. The software GL driver
// (Mesa llvmpipe) allocates and frees large buffers on every draw; with the
// C library's starting settings the heap top is handed back to the kernel
// after each burst and taken again on the next one, so every frame pays
// for system calls and freshly faulted pages.
#pragma once

#include <cstddef>

namespace vx::platform {

// The size of the first mapped block the heap sees freed: just under the
// largest mmap threshold glibc adapts to on 64-bit systems (32 MB).
inline constexpr std::size_t kHeapStartingMapSize = (32 << 20) - (64 << 10);

// Sets the heap's behaviour for this process; call first thing in main.
void configure_heap();

// Asks for the 2 MB pages inside a block of `bytes` at `block` to be backed
// by huge pages where the system allows it: a decoded 2048 x 2048 image then
// takes 8 page faults instead of 4,096. Blocks under 4 MB are left alone.
void advise_huge_pages(void* block, std::size_t bytes);

}  // namespace vx::platform
