// kernel32's system facts and virtual memory against a fake host, with
// Windows' results for bad sizes, addresses and flags.
#include <cstring>
#include <utility>

#include "win32_fake_host.h"

namespace {

struct SystemInfo {
  uint16_t architecture, reserved;
  uint32_t page_size;
  void* minimum_address;
  void* maximum_address;
  uintptr_t active_processor_mask;
  uint32_t processors, processor_type, allocation_granularity;
  uint16_t level, revision;
};

struct VersionA {
  uint32_t size, major, minor, build, platform;
  char service_pack[128];
  uint16_t service_pack_major, service_pack_minor, suite;
  uint8_t product_type, reserved;
};

}  // namespace

extern "C" {
void GetSystemInfo(SystemInfo* info);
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
  EXPECT_EQ(info.active_processor_mask, (uintptr_t{1} << info.processors) - 1);

  VersionA version{};
  for (uint32_t size : {uint32_t{148}, uint32_t{156}}) {  // OSVERSIONINFOA, OSVERSIONINFOEXA
    version = {};
    version.size = size;
    SetLastError(kUnset);
    EXPECT_TRUE(GetVersionExA(&version)) << size;
    EXPECT_EQ(version.major, 6u);
    EXPECT_EQ(version.minor, 2u);
    EXPECT_EQ(version.platform, 2u);
    EXPECT_EQ(GetLastError(), kUnset);
  }
  EXPECT_EQ(version.product_type, 1);  // VER_NT_WORKSTATION in the EX form
  for (uint32_t size : {uint32_t{0}, uint32_t{147}, uint32_t{157}}) {
    version.size = size;
    SetLastError(kUnset);
    EXPECT_FALSE(GetVersionExA(&version)) << size;
    EXPECT_EQ(GetLastError(), 122u) << size;  // ERROR_INSUFFICIENT_BUFFER
  }
}

TEST_F(Kernel32System, VirtualMemoryRegions) {
  constexpr uint32_t kCommitReserve = 0x3000, kReadWrite = 0x04, kReadOnly = 0x02;
  auto* p = static_cast<char*>(VirtualAlloc(nullptr, 10000, kCommitReserve, kReadWrite));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
  EXPECT_EQ(p[9999], 0);  // zeroed, and the whole pages are there
  std::memset(p, 7, 12288);
  uint32_t old = 0;
  EXPECT_TRUE(VirtualProtect(p + 100, 10, kReadOnly, &old));
  EXPECT_EQ(old, kReadWrite);
  EXPECT_TRUE(VirtualProtect(p, 4096, kReadWrite, &old));
  EXPECT_EQ(old, kReadOnly);
  EXPECT_TRUE(VirtualFree(p, 4096, 0x4000));  // MEM_DECOMMIT: the memory goes, the pages stay
  EXPECT_EQ(p[0], 0);
  EXPECT_EQ(p[4096], 7);

  auto failure = [](auto call) {
    SetLastError(kUnset);
    bool ok = call();
    return std::make_pair(ok, GetLastError());
  };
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
  EXPECT_TRUE(VirtualFree(p, 0, 0x8000));  // MEM_RELEASE
  SetLastError(kUnset);
  EXPECT_FALSE(VirtualFree(p, 0, 0x8000));  // released already
  EXPECT_EQ(GetLastError(), 487u);           // ERROR_INVALID_ADDRESS
}

}  // namespace
