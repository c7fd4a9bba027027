// kernel32's system facts and virtual memory against a fake host, with
// Windows' results for bad sizes, addresses and flags.
#include <cstring>
#include <ctime>
#include <utility>

#include "win32_fake_host.h"

namespace {

// This layout is filled in place by GetSystemInfo and GetNativeSystemInfo, so its field order and
// widths must match what they write.
struct SystemInfo {
  uint16_t architecture, reserved;
  uint32_t page_size;
  void* minimum_address;
  void* maximum_address;
  uintptr_t active_processor_mask;
  uint32_t processors, processor_type, allocation_granularity;
  uint16_t level, revision;
};

// The caller must set size before GetVersionExA. Only the base length and the extended length are
// accepted.
struct VersionA {
  uint32_t size, major, minor, build, platform;
  char service_pack[128];
  uint16_t service_pack_major, service_pack_minor, suite;
  uint8_t product_type, reserved;
};

// This is the same record with a UTF-16 service-pack string, so each accepted size is 128 bytes
// larger than its narrow counterpart.
struct VersionW {
  uint32_t size, major, minor, build, platform;
  char16_t service_pack[128];
  uint16_t service_pack_major, service_pack_minor, suite;
  uint8_t product_type, reserved;
};

// day_of_week comes before day, matching the order the call fills.
struct SystemTime {
  uint16_t year, month, day_of_week, day, hour, minute, second, milliseconds;
};

}  // namespace

extern "C" {
void GetSystemInfo(SystemInfo* info);
void GetNativeSystemInfo(SystemInfo* info);
int32_t GetVersionExW(VersionW* info);
uint64_t GetTickCount64();
void GetSystemTime(SystemTime* time);
void OutputDebugStringW(const char16_t* text);
void ExitProcess(uint32_t code);
int32_t GetVersionExA(VersionA* info);
void* VirtualAlloc(void* address, size_t size, uint32_t type, uint32_t protect);
int32_t VirtualFree(void* address, size_t size, uint32_t type);
int32_t VirtualProtect(void* address, size_t size, uint32_t protect, uint32_t* old_protect);
}

namespace {

using win32_test::kUnset;

class Kernel32System : public win32_test::Win32Test {};

TEST_F(Kernel32System, ProcessorsPagesAndVersion) {
  SystemInfo info{};
  GetSystemInfo(&info);
  EXPECT_EQ(info.page_size, 4096u);
  EXPECT_EQ(info.allocation_granularity, 65536u);
  EXPECT_GE(info.processors, 1u);
  // The mask has one bit per processor. For example, with 4 processors, (1 << 4) - 1 gives 0xF.
  EXPECT_EQ(info.active_processor_mask, (uintptr_t{1} << info.processors) - 1);

  VersionA version{};
  for (uint32_t size : {uint32_t{148}, uint32_t{156}}) {  // OSVERSIONINFOA, OSVERSIONINFOEXA
    // Reset on each pass so a field left over from the other size cannot satisfy the checks.
    version = {};
    version.size = size;
    SetLastError(kUnset);
    EXPECT_TRUE(GetVersionExA(&version)) << size;
    EXPECT_EQ(version.major, 6u);
    EXPECT_EQ(version.minor, 2u);
    EXPECT_EQ(version.platform, 2u);
    EXPECT_EQ(GetLastError(), kUnset);
  }
  // This is checked after the loop, so it reads the result of the 156-byte extended call.
  EXPECT_EQ(version.product_type, 1);  // VER_NT_WORKSTATION in the EX form
  // A size one byte short of or beyond the accepted sizes fails, and so does 0.
  for (uint32_t size : {uint32_t{0}, uint32_t{147}, uint32_t{157}}) {
    version.size = size;
    SetLastError(kUnset);
    EXPECT_FALSE(GetVersionExA(&version)) << size;
    EXPECT_EQ(GetLastError(), 122u) << size;  // ERROR_INSUFFICIENT_BUFFER
  }
}

TEST_F(Kernel32System, VirtualMemoryRegions) {
  // 0x3000 combines commit and reserve. 0x04 and 0x02 are the read-write and read-only
  // protections.
  constexpr uint32_t kCommitReserve = 0x3000, kReadWrite = 0x04, kReadOnly = 0x02;
  // 10000 bytes round up to three 4096-byte pages (12288 bytes), which is why the memset can fill
  // them all.
  auto* p = static_cast<char*>(VirtualAlloc(nullptr, 10000, kCommitReserve, kReadWrite));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
  EXPECT_EQ(p[9999], 0);  // zeroed, and the whole pages are there
  std::memset(p, 7, 12288);
  uint32_t old = 0;
  // Protection applies to whole pages. Changing 10 bytes at offset 100 changes the first page, and
  // the next call reports read-only as its old protection.
  EXPECT_TRUE(VirtualProtect(p + 100, 10, kReadOnly, &old));
  EXPECT_EQ(old, kReadWrite);
  EXPECT_TRUE(VirtualProtect(p, 4096, kReadWrite, &old));
  EXPECT_EQ(old, kReadOnly);
  EXPECT_TRUE(VirtualFree(p, 4096, 0x4000));  // MEM_DECOMMIT: the memory goes, the pages stay
  // The decommitted first page reads as zeros again, while the second page keeps its 7s.
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[4096], 7);

  // Clears the last error, runs the call, and pairs its success with the error it left.
  auto failure = [](auto call) {
    SetLastError(kUnset);
    bool ok = call();
    return std::make_pair(ok, GetLastError());
  };
  // Each call runs while the array is being built, before the loop checks it. The errors are 87
  // for bad arguments, 8 for 2 GiB, 487 for an address that is not the region's base or lies past
  // its 12288 bytes, and 998 for a missing old-protection output.
  struct Failure {
    const char* what;
    std::pair<bool, uint32_t> got;
    uint32_t error;
  } failures[] = {
      {"size 0", failure([] { return VirtualAlloc(nullptr, 0, 0x3000, 0x04) != nullptr; }), 87},
      {"no type", failure([] { return VirtualAlloc(nullptr, 4096, 0, 0x04) != nullptr; }), 87},
      {"bad protection", failure([] { return VirtualAlloc(nullptr, 4096, 0x3000, 0x03) != nullptr; }), 87},
      {"2 GiB", failure([] { return VirtualAlloc(nullptr, size_t{1} << 31, 0x3000, 0x04) != nullptr; }), 8},
      {"release with a size", failure([p] { return VirtualFree(p, 4096, 0x8000) != 0; }), 87},
      {"release of another address", failure([p] { return VirtualFree(p + 4096, 0, 0x8000) != 0; }), 487},
      {"protect without old", failure([p] { return VirtualProtect(p, 1, 0x04, nullptr) != 0; }), 998},
      {"protect outside", failure([p] { uint32_t o; return VirtualProtect(p + 16384, 1, 0x04, &o) != 0; }), 487},
  };
  for (const Failure& f : failures) {
    EXPECT_FALSE(f.got.first) << f.what;
    EXPECT_EQ(f.got.second, f.error) << f.what;
  }
  // A release takes the region's base address and a size of 0.
  EXPECT_TRUE(VirtualFree(p, 0, 0x8000));  // MEM_RELEASE
  SetLastError(kUnset);
  EXPECT_FALSE(VirtualFree(p, 0, 0x8000));  // released already
  EXPECT_EQ(GetLastError(), 487u);           // ERROR_INVALID_ADDRESS
}

// The native form answers as the plain one: a 32-bit system on this machine.
TEST_F(Kernel32System, NativeSystemInfoIsTheSame) {
  SystemInfo plain{}, native{};
  GetSystemInfo(&plain);
  GetNativeSystemInfo(&native);
  // Both records start zeroed, so this byte comparison checks every field, padding included.
  EXPECT_EQ(std::memcmp(&plain, &native, sizeof plain), 0);
}

// OSVERSIONINFOW is 276 bytes, OSVERSIONINFOEXW 284; other sizes fail.
TEST_F(Kernel32System, WideVersion) {
  VersionW version{};
  for (uint32_t size : {uint32_t{276}, uint32_t{284}}) {
    version = {};
    version.size = size;
    ASSERT_TRUE(GetVersionExW(&version)) << size;
    // The accepted size is left as the caller gave it.
    EXPECT_EQ(version.size, size);
    EXPECT_EQ(version.major, 6u);
    EXPECT_EQ(version.minor, 2u);
    EXPECT_EQ(version.build, 9200u);
    EXPECT_EQ(version.service_pack[0], u'\0');
  }
  EXPECT_EQ(version.product_type, 1);
  for (uint32_t size : {uint32_t{148}, uint32_t{275}, uint32_t{285}}) {
    version.size = size;
    SetLastError(kUnset);
    EXPECT_FALSE(GetVersionExW(&version)) << size;
    EXPECT_EQ(GetLastError(), 122u) << size;
  }
  SetLastError(kUnset);
  // A null record fails with the no-access error.
  EXPECT_FALSE(GetVersionExW(nullptr));
  EXPECT_EQ(GetLastError(), 998u);  // ERROR_NOACCESS
}

// The clock in milliseconds never goes back; the system time is UTC now.
TEST_F(Kernel32System, ClocksAndSystemTime) {
  const uint64_t first = GetTickCount64();
  // The sleep goes through the fake host. The tick count must advance at least 4 of the 5
  // milliseconds, allowing one for rounding.
  win32_test::FakeHost::make().sleep_ms(5);
  const uint64_t second = GetTickCount64();
  EXPECT_GE(second, first + 4);

  // Only fields that change at most once a day are compared exactly; the rest are checked against
  // their ranges.
  const std::time_t now = std::time(nullptr);
  SystemTime t{};
  GetSystemTime(&t);
  std::tm utc{};
  gmtime_r(&now, &utc);
  EXPECT_EQ(t.year, utc.tm_year + 1900);
  EXPECT_EQ(t.month, utc.tm_mon + 1);
  EXPECT_EQ(t.day_of_week, utc.tm_wday);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_LT(t.hour, 24);
  EXPECT_LT(t.minute, 60);
  // 61 leaves room for a leap second.
  EXPECT_LT(t.second, 61);
  EXPECT_LT(t.milliseconds, 1000);
}

// Debug text in UTF-16 reaches the host's output as GBK; ExitProcess hands
// its code to the host.
TEST_F(Kernel32System, DebugOutputAndExit) {
  OutputDebugStringW(u"\u4F60\u597D\n");
  // A null string must produce no host call.
  OutputDebugStringW(nullptr);  // nothing
  ExitProcess(3);
  // The host records each call as text. ExitProcess returns to the test, so its call appears after
  // the debug text, in the order made.
  EXPECT_EQ(win32_test::FakeHost::calls, (std::vector<std::string>{"debug \xC4\xE3\xBA\xC3\n", "exit 3"}));
}

}  // namespace
