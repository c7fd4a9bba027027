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

}  // namespace vx::platform
