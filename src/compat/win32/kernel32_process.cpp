// kernel32: the process and its threads by their pseudo handles and ids,
// the process heap, and the system clock as Windows counts it (100 ns
// units since 1601).
#include <unistd.h>
#include <sys/syscall.h>

#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unordered_map>

#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

// GetCurrentProcess and GetCurrentThread give these constants on Windows.
HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(intptr_t{-1});
HANDLE const kCurrentThread = reinterpret_cast<HANDLE>(intptr_t{-2});

// The process heap: blocks from the C heap, kept by address with the size
// asked for, so HeapSize answers as Windows does and a pointer that is not
// one of ours is refused instead of followed.
constexpr DWORD kHeapZeroMemory = 0x8;
constexpr DWORD kHeapReallocInPlaceOnly = 0x10;
// A 32-bit Windows process cannot have a block of 2 GiB or more.
constexpr size_t kLargestBlock = 0x7FFDEFFF;

char g_process_heap;
HANDLE const kProcessHeap = &g_process_heap;

struct Heap {
  std::mutex lock;
  std::unordered_map<void*, size_t> blocks;
};
Heap& heap() {
  static Heap* const instance = new Heap();  // blocks may be freed at exit
  return *instance;
}

// Windows' FILETIME count: 100 ns since 1601-01-01.
constexpr uint64_t kSecondsFrom1601To1970 = 11644473600ull;
uint64_t ticks_since_1601(const timespec& t) {
  return (static_cast<uint64_t>(t.tv_sec) + kSecondsFrom1601To1970) * 10000000ull + static_cast<uint64_t>(t.tv_nsec) / 100;
}

}  // namespace

VXWIN_API HANDLE GetCurrentProcess() { return kCurrentProcess; }
VXWIN_API DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
VXWIN_API HANDLE GetCurrentThread() { return kCurrentThread; }
VXWIN_API DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

VXWIN_API HANDLE GetProcessHeap() { return kProcessHeap; }

VXWIN_API void* HeapAlloc(HANDLE heap_handle, DWORD flags, size_t size) {
  if (heap_handle != kProcessHeap) return fail(error::kInvalidHandle, nullptr);
  if (size > kLargestBlock) return fail(error::kNotEnoughMemory, nullptr);
  void* block = (flags & kHeapZeroMemory) ? std::calloc(size ? size : 1, 1) : std::malloc(size ? size : 1);
  if (!block) return fail(error::kNotEnoughMemory, nullptr);
  std::lock_guard<std::mutex> guard(heap().lock);
  heap().blocks[block] = size;
  return block;
}

// Freeing NULL succeeds; a pointer that is not a block fails and leaves the
// last error as it was.
VXWIN_API BOOL HeapFree(HANDLE heap_handle, DWORD flags, void* block) {
  if (heap_handle != kProcessHeap) return fail(error::kInvalidHandle, kFalse);
  if (!block) return kTrue;
  {
    std::lock_guard<std::mutex> guard(heap().lock);
    if (heap().blocks.erase(block) == 0) return kFalse;
  }
  std::free(block);
  return kTrue;
}

VXWIN_API size_t HeapSize(HANDLE heap_handle, DWORD flags, const void* block) {
  if (heap_handle != kProcessHeap) return fail(error::kInvalidHandle, ~size_t{0});
  std::lock_guard<std::mutex> guard(heap().lock);
  auto it = heap().blocks.find(const_cast<void*>(block));
  return it == heap().blocks.end() ? ~size_t{0} : it->second;
}

// NULL is not reallocated (NULL, the last error cleared); the grown part is
// zeroed with HEAP_ZERO_MEMORY.
VXWIN_API void* HeapReAlloc(HANDLE heap_handle, DWORD flags, void* block, size_t size) {
  if (heap_handle != kProcessHeap) return fail(error::kInvalidHandle, nullptr);
  if (!block) return fail(error::kSuccess, nullptr);
  std::lock_guard<std::mutex> guard(heap().lock);
  auto it = heap().blocks.find(block);
  if (it == heap().blocks.end()) return nullptr;
  if (size > kLargestBlock) return fail(error::kNotEnoughMemory, nullptr);
  size_t old_size = it->second;
  if ((flags & kHeapReallocInPlaceOnly) && size > old_size) return fail(error::kNotEnoughMemory, nullptr);
  void* moved = (flags & kHeapReallocInPlaceOnly) ? block : std::realloc(block, size ? size : 1);
  if (!moved) return fail(error::kNotEnoughMemory, nullptr);
  if ((flags & kHeapZeroMemory) && size > old_size) std::memset(static_cast<char*>(moved) + old_size, 0, size - old_size);
  heap().blocks.erase(it);
  heap().blocks[moved] = size;
  return moved;
}

VXWIN_API void GetSystemTimeAsFileTime(uint64_t* file_time) {
  timespec now{};
  std::timespec_get(&now, TIME_UTC);
  write_value(file_time, ticks_since_1601(now));
}

// 100 ns units of time the system has been running, sleep left out.
VXWIN_API BOOL QueryUnbiasedInterruptTime(uint64_t* time) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  uint64_t ticks = static_cast<uint64_t>(now.tv_sec) * 10000000ull + static_cast<uint64_t>(now.tv_nsec) / 100;
  return write_value(time, ticks) ? kTrue : fail(error::kInvalidParameter, kFalse);
}
