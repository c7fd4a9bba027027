// kernel32 against a fake host: the process's pseudo handles and ids, the
// process heap and the system clock, with Windows' results for bad input.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "win32_fake_host.h"

extern "C" {
void* GetCurrentProcess();
uint32_t GetCurrentProcessId();
void* GetCurrentThread();
uint32_t GetCurrentThreadId();
void* GetProcessHeap();
void* HeapAlloc(void* heap, uint32_t flags, size_t size);
int32_t HeapFree(void* heap, uint32_t flags, void* block);
size_t HeapSize(void* heap, uint32_t flags, const void* block);
void* HeapReAlloc(void* heap, uint32_t flags, void* block, size_t size);
void GetSystemTimeAsFileTime(uint64_t* file_time);
int32_t QueryUnbiasedInterruptTime(uint64_t* time);
}

namespace {

using win32_test::kUnset;

class Kernel32 : public win32_test::Win32Test {};

TEST_F(Kernel32, ProcessAndThreadIdentity) {
  SetLastError(kUnset);
  EXPECT_EQ(GetCurrentProcess(), reinterpret_cast<void*>(intptr_t{-1}));
  EXPECT_EQ(GetCurrentThread(), reinterpret_cast<void*>(intptr_t{-2}));
  EXPECT_EQ(GetCurrentProcessId(), static_cast<uint32_t>(getpid()));
  EXPECT_NE(GetCurrentThreadId(), 0u);
  EXPECT_EQ(GetProcessHeap(), GetProcessHeap());
  EXPECT_EQ(GetLastError(), kUnset);
}

TEST_F(Kernel32, HeapBlocksAnswerAsWindowsDoes) {
  void* heap = GetProcessHeap();
  SetLastError(kUnset);
  EXPECT_TRUE(HeapFree(heap, 0, nullptr));  // freeing NULL succeeds
  EXPECT_EQ(GetLastError(), kUnset);

  void* empty = HeapAlloc(heap, 0, 0);  // a block of 0 bytes is a block
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, empty), 0u);
  EXPECT_TRUE(HeapFree(heap, 0, empty));

  auto* zeroed = static_cast<unsigned char*>(HeapAlloc(heap, 0x8, 1 << 16));  // HEAP_ZERO_MEMORY
  ASSERT_NE(zeroed, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, zeroed), size_t{1} << 16);
  EXPECT_EQ(std::count(zeroed, zeroed + (1 << 16), 0), 1 << 16);
  std::memset(zeroed, 0x55, 1 << 16);
  auto* grown = static_cast<unsigned char*>(HeapReAlloc(heap, 0x8, zeroed, 3 << 16));
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(HeapSize(heap, 0, grown), size_t{3} << 16);
  EXPECT_EQ(grown[(1 << 16) - 1], 0x55);
  EXPECT_EQ(std::count(grown + (1 << 16), grown + (3 << 16), 0), 2 << 16);  // the new part is zeroed
  void* shrunk = HeapReAlloc(heap, 0x10, grown, 10);  // HEAP_REALLOC_IN_PLACE_ONLY
  EXPECT_EQ(shrunk, grown);
  SetLastError(kUnset);
  EXPECT_EQ(HeapReAlloc(heap, 0x10, shrunk, 1 << 20), nullptr);  // cannot grow in place
  EXPECT_EQ(GetLastError(), 8u);  // ERROR_NOT_ENOUGH_MEMORY
  EXPECT_TRUE(HeapFree(heap, 0, shrunk));
}

TEST_F(Kernel32, HeapRefusesWhatItCannotGive) {
  void* heap = GetProcessHeap();
  int local = 0;
  struct Case {
    const char* what;
    void* (*call)(void* heap);
    uint32_t error;
  } cases[] = {
      {"~0 bytes", [](void* h) { return HeapAlloc(h, 0, ~size_t{0}); }, 8},          // ERROR_NOT_ENOUGH_MEMORY
      {"2 GiB", [](void* h) { return HeapAlloc(h, 0, size_t{1} << 31); }, 8},
      {"realloc of NULL", [](void* h) { return HeapReAlloc(h, 0, nullptr, 1); }, 0},  // NULL, error cleared
      {"made-up heap", [](void*) { return HeapAlloc(reinterpret_cast<void*>(0x1234), 0, 1); }, 6},
  };
  for (const Case& c : cases) {
    SetLastError(kUnset);
    EXPECT_EQ(c.call(heap), nullptr) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  SetLastError(kUnset);
  EXPECT_FALSE(HeapFree(heap, 0, &local));  // not a block: refused, never freed
  EXPECT_EQ(GetLastError(), kUnset);
  EXPECT_EQ(HeapSize(heap, 0, &local), ~size_t{0});
  EXPECT_EQ(HeapReAlloc(heap, 0, &local, 8), nullptr);
}

TEST_F(Kernel32, SystemClockInWindowsUnits) {
  uint64_t file_time = 0;
  GetSystemTimeAsFileTime(&file_time);
  const uint64_t unix_seconds = file_time / 10000000 - 11644473600ull;
  EXPECT_LE(std::llabs(static_cast<long long>(unix_seconds) - static_cast<long long>(std::time(nullptr))), 2);

  uint64_t first = 0, second = 0;
  EXPECT_TRUE(QueryUnbiasedInterruptTime(&first));
  usleep(2000);
  EXPECT_TRUE(QueryUnbiasedInterruptTime(&second));
  EXPECT_GE(second - first, 20000u);  // 100 ns units
  SetLastError(kUnset);
  EXPECT_FALSE(QueryUnbiasedInterruptTime(nullptr));
  EXPECT_EQ(GetLastError(), 87u);
}

}  // namespace

extern "C" {
uint32_t GetModuleFileNameW(void* module, char16_t* buffer, uint32_t size);
void* GetModuleHandleW(const char16_t* name);
void* GetModuleHandleA(const char* name);
}

namespace {

TEST_F(Kernel32, WideModuleNames) {
  char16_t path[64] = {};
  SetLastError(kUnset);
  EXPECT_EQ(GetModuleFileNameW(nullptr, path, 64), 18u);
  EXPECT_EQ(std::u16string(path), u"/games/游戏/game.exe");
  EXPECT_EQ(GetLastError(), 0u);
  char16_t small[8] = {};
  SetLastError(kUnset);
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 8), 8u);  // cut: the size, ERROR_INSUFFICIENT_BUFFER
  EXPECT_EQ(std::u16string(small), u"/games/");
  EXPECT_EQ(GetLastError(), 122u);
  EXPECT_EQ(GetModuleHandleW(nullptr), GetModuleHandleA(nullptr));
  SetLastError(kUnset);
  EXPECT_EQ(GetModuleHandleW(reinterpret_cast<const char16_t*>(16)), nullptr);
  EXPECT_EQ(GetLastError(), 87u);
}

}  // namespace
