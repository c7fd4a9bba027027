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
uint32_t GetEnvironmentVariableA(const char* name, char* buffer, uint32_t size);
int32_t lstrcmpA(const char* a, const char* b);
int32_t lstrcmpiA(const char* a, const char* b);
void* GlobalAlloc(uint32_t flags, uint32_t size);
void* GlobalFree(void* block);
void* GlobalLock(void* block);
int32_t GlobalUnlock(void* block);
uint32_t GlobalSize(void* block);
void* LocalAlloc(uint32_t flags, size_t size);
void* LocalFree(void* block);
int32_t CloseHandle(void* handle);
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

extern "C" {
int32_t MultiByteToWideChar(uint32_t cp, uint32_t flags, const char* src, int32_t src_size, char16_t* dst,
                            int32_t dst_size);
int32_t WideCharToMultiByte(uint32_t cp, uint32_t flags, const char16_t* src, int32_t src_size, char* dst,
                            int32_t dst_size, const char* default_char, int32_t* used_default);
}

namespace {

TEST_F(Kernel32, CodePageConversionResultsOfWindows) {
  const std::string gbk = vx::textbase::gbk("你好ab");  // 6 bytes, 4 characters
  struct Case {
    const char* what;
    uint32_t cp, flags;
    std::string src;
    int32_t src_size, capacity, result;
    uint32_t error;
    std::u16string written;  // what reached the buffer
  } cases[] = {
      {"fits", 936, 0, gbk, -1, 8, 5, kUnset, std::u16string(u"你好ab") + u'\0'},
      {"too small: what fits is written", 936, 0, gbk, -1, 3, 0, 122, u"你好a"},
      {"any negative length means -1", 936, 0, gbk, -7, 8, 5, kUnset, std::u16string(u"你好ab") + u'\0'},
      {"unknown flag", 936, 0x100, gbk, -1, 8, 0, 1004, u""},
      {"UTF-8 takes only MB_ERR_INVALID_CHARS", 65001, 0x1, "ab", 2, 8, 0, 1004, u""},
      {"invalid GBK with MB_ERR_INVALID_CHARS", 936, 0x8, "a\xff", 2, 8, 0, 1113, u""},
      {"invalid UTF-8 with MB_ERR_INVALID_CHARS", 65001, 0x8, "a\xc0\xaf", 3, 8, 0, 1113, u""},
      {"invalid UTF-8 without it", 65001, 0, "a\xff", 2, 8, 2, kUnset, u"a\uFFFD"},
  };
  for (const Case& c : cases) {
    char16_t buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    SetLastError(kUnset);
    EXPECT_EQ(MultiByteToWideChar(c.cp, c.flags, c.src.data(), c.src_size, buffer, c.capacity), c.result) << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    EXPECT_EQ(std::u16string(buffer, c.written.size()), c.written) << c.what;
    EXPECT_EQ(buffer[c.written.size()], u'#') << c.what;
  }
}

TEST_F(Kernel32, WideToGbkUsesTheCallersDefaultCharacter) {
  const char16_t thai[] = u"a\u0E01b";  // ก has no GBK form
  char out[8] = {};
  int32_t used = -1;
  SetLastError(kUnset);
  EXPECT_EQ(WideCharToMultiByte(936, 0, thai, -1, out, 8, "\xa3\xbf", &used), 5);
  EXPECT_EQ(std::string(out), "a\xa3\xbf" "b");  // the full-width question mark given
  EXPECT_EQ(used, 1);
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"a?b", -1, out, 8, nullptr, &used), 4);
  EXPECT_EQ(used, 0);  // a question mark of the text is not a default character
  std::fill(std::begin(out), std::end(out), '#');
  SetLastError(kUnset);
  EXPECT_EQ(WideCharToMultiByte(936, 0, u"a你好", -1, out, 4, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), 122u);
  EXPECT_EQ(std::string(out, 4), "a" + vx::textbase::gbk("你") + "#");  // whole characters only
  SetLastError(kUnset);
  EXPECT_EQ(WideCharToMultiByte(65001, 0, u"a", -1, out, 8, "?", nullptr), 0);
  EXPECT_EQ(GetLastError(), 87u);  // UTF-8 has no default character
  EXPECT_EQ(WideCharToMultiByte(65001, 0x80, u"a\xD800", 2, out, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), 1113u);  // WC_ERR_INVALID_CHARS and a lone surrogate
  EXPECT_EQ(WideCharToMultiByte(936, 0x80, u"a", -1, out, 8, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), 1004u);
}

// Windows' recorded results: sizes with and without the NUL, an untouched
// buffer when it is too small, names in any case, an empty value.
TEST_F(Kernel32, EnvironmentVariablesAsWindowsGivesThem) {
  setenv("SomeWildName", "SomeWildValue", 1);
  char buffer[64];
  SetLastError(kUnset);
  EXPECT_EQ(GetEnvironmentVariableA("SomeWildName", nullptr, 0), 14u);
  std::strcpy(buffer, "foo");
  EXPECT_EQ(GetEnvironmentVariableA("SomeWildName", buffer, 13), 14u);
  EXPECT_STREQ(buffer, "foo");
  EXPECT_EQ(GetEnvironmentVariableA("SomeWildName", buffer, 14), 13u);
  EXPECT_STREQ(buffer, "SomeWildValue");
  std::strcpy(buffer, "foo");
  EXPECT_EQ(GetEnvironmentVariableA("sOMEwILDnAME", buffer, 14), 13u);
  EXPECT_STREQ(buffer, "SomeWildValue");
  EXPECT_EQ(GetLastError(), kUnset);

  setenv("SomeWildName", "", 1);
  EXPECT_EQ(GetEnvironmentVariableA("sOMEwILDnAME", buffer, 14), 0u);
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(GetEnvironmentVariableA("SomeWildName", nullptr, 0), 1u);
  EXPECT_EQ(GetLastError(), kUnset);

  unsetenv("SomeWildName");
  std::strcpy(buffer, "foo");
  EXPECT_EQ(GetEnvironmentVariableA("SomeWildName", buffer, 14), 0u);
  EXPECT_EQ(GetLastError(), 203u);  // ERROR_ENVVAR_NOT_FOUND
  EXPECT_STREQ(buffer, "foo");
  SetLastError(kUnset);
  EXPECT_EQ(GetEnvironmentVariableA("", buffer, 14), 0u);
  EXPECT_EQ(GetLastError(), 203u);
  SetLastError(kUnset);
  EXPECT_EQ(GetEnvironmentVariableA(nullptr, buffer, 14), 0u);
  EXPECT_EQ(GetLastError(), 87u);
}

// NULL sorts before the empty text and equals NULL.
TEST_F(Kernel32, TextComparisonWithNull) {
  for (auto compare : {lstrcmpA, lstrcmpiA}) {
    EXPECT_EQ(compare("", ""), 0);
    EXPECT_EQ(compare(nullptr, nullptr), 0);
    EXPECT_EQ(compare("", nullptr), 1);
    EXPECT_EQ(compare(nullptr, ""), -1);
  }
  EXPECT_EQ(lstrcmpiA("Salut", "saLuT"), 0);
  EXPECT_EQ(lstrcmpiA("haha", "hoho"), -1);
}

// A freed moveable block's handle stays dead when a new block is made, even
// where the memory allocator hands the same memory out again: every call on
// it fails with ERROR_INVALID_HANDLE and touches nothing.
TEST_F(Kernel32, FreedGlobalHandlesStayInvalid) {
  for (uint32_t flags : {2u, 0x42u}) {  // GMEM_MOVEABLE, GMEM_MOVEABLE | GMEM_ZEROINIT
    void* old = GlobalAlloc(flags, 100);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(GlobalFree(old), nullptr);
    void* fresh = GlobalAlloc(flags, 100);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    SetLastError(kUnset);
    EXPECT_EQ(GlobalSize(old), 0u);
    EXPECT_EQ(GetLastError(), 6u);  // ERROR_INVALID_HANDLE
    SetLastError(kUnset);
    EXPECT_EQ(GlobalLock(old), nullptr);
    EXPECT_EQ(GetLastError(), 6u);
    SetLastError(kUnset);
    EXPECT_FALSE(GlobalUnlock(old));
    EXPECT_EQ(GetLastError(), 6u);
    SetLastError(kUnset);
    EXPECT_EQ(GlobalFree(old), old);  // failure gives the handle back
    EXPECT_EQ(GetLastError(), 6u);
    EXPECT_EQ(GlobalSize(fresh), 100u);  // the live block is untouched
    EXPECT_EQ(GlobalFree(fresh), nullptr);
  }
}

// A moveable block's handle is not the address of its bytes, so the bytes
// its lock gives are no handle, and handles of other kinds are no block.
TEST_F(Kernel32, MoveableHandlesAreNotAddresses) {
  void* block = GlobalAlloc(2, 16);  // GMEM_MOVEABLE
  void* bytes = GlobalLock(block);
  ASSERT_NE(bytes, nullptr);
  SetLastError(kUnset);
  EXPECT_EQ(GlobalSize(bytes), 0u);
  EXPECT_EQ(GetLastError(), 6u);
  SetLastError(kUnset);
  EXPECT_FALSE(CloseHandle(block));  // a memory block is not closed, it is freed
  EXPECT_EQ(GetLastError(), 6u);
  EXPECT_EQ(GlobalSize(block), 16u);
  EXPECT_EQ(GlobalFree(block), nullptr);
}

// A fixed block's handle is the address of its bytes, as Windows documents
// (scripts write through it without locking); Global and Local functions
// take each other's fixed blocks, and a freed one fails until an allocation
// happens to get its address again.
TEST_F(Kernel32, FixedGlobalBlocksAreTheirAddress) {
  auto* block = static_cast<unsigned char*>(GlobalAlloc(0x40, 16));  // GPTR: fixed and zeroed
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::count(block, block + 16, 0), 16);
  block[15] = 'x';
  EXPECT_EQ(GlobalLock(block), block);
  EXPECT_TRUE(GlobalUnlock(block) == 0);
  EXPECT_EQ(GlobalSize(block), 16u);
  SetLastError(kUnset);
  EXPECT_FALSE(CloseHandle(block));  // memory is freed, not closed
  EXPECT_EQ(GetLastError(), 6u);
  EXPECT_EQ(GlobalFree(block), nullptr);
  SetLastError(kUnset);
  EXPECT_EQ(GlobalSize(block), 0u);
  EXPECT_EQ(GetLastError(), 6u);
  EXPECT_EQ(GlobalFree(block), block);

  void* local = LocalAlloc(0, 8);
  EXPECT_EQ(GlobalSize(local), 8u);
  EXPECT_EQ(GlobalFree(local), nullptr);
  EXPECT_EQ(LocalFree(GlobalAlloc(0, 8)), nullptr);
}

// Local memory is fixed memory: the address is what the caller holds, and
// a second LocalFree of it fails.
TEST_F(Kernel32, LocalBlocksFreeOnce) {
  auto* block = static_cast<unsigned char*>(LocalAlloc(0x40, 32));  // LMEM_ZEROINIT
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::count(block, block + 32, 0), 32);
  EXPECT_EQ(LocalFree(block), nullptr);
  SetLastError(kUnset);
  EXPECT_EQ(LocalFree(block), block);
  EXPECT_EQ(GetLastError(), 6u);
  SetLastError(kUnset);
  EXPECT_EQ(LocalFree(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), kUnset);
}

}  // namespace
