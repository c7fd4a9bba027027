// kernel32: what the system is (a 32-bit Windows 8 as programs without a
// manifest see it, on this machine's processors) and virtual memory in
// pages, for scripts that map their own buffers.
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <mutex>

#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

struct SystemInfo {
  WORD architecture, reserved;
  DWORD page_size;
  void* minimum_address;
  void* maximum_address;
  uintptr_t active_processor_mask;
  DWORD processors, processor_type, allocation_granularity;
  WORD level, revision;
};

constexpr DWORD kPageSize = 4096;
constexpr DWORD kAllocationGranularity = 65536;

struct VersionA {
  DWORD size, major, minor, build, platform;
  char service_pack[128];
};
struct VersionW {
  DWORD size, major, minor, build, platform;
  WCHAR service_pack[128];
};
constexpr DWORD kVersionExtraBytes = 8;  // the EX forms: service pack numbers, suite, product type

template <class Version>
BOOL fill_version(Version* info) {
  std::optional<DWORD> size = read_value(reinterpret_cast<const DWORD*>(info));
  if (!size) return fail(error::kNoAccess, kFalse);
  if (*size != sizeof(Version) && *size != sizeof(Version) + kVersionExtraBytes)
    return fail(error::kInsufficientBuffer, kFalse);
  Version v{};
  v.size = *size;
  v.major = 6, v.minor = 2, v.build = 9200, v.platform = 2;  // VER_PLATFORM_WIN32_NT
  std::string bytes(reinterpret_cast<const char*>(&v), sizeof v);
  bytes.resize(*size, '\0');
  if (*size > sizeof v) bytes[sizeof v + 6] = 1;  // wProductType: VER_NT_WORKSTATION
  return write_bytes(info, bytes.data(), bytes.size()) ? kTrue : fail(error::kNoAccess, kFalse);
}

// Regions VirtualAlloc mapped, by base address: their sizes and the
// protection last given (to the whole region or a part of it).
constexpr DWORD kMemCommit = 0x1000, kMemReserve = 0x2000, kMemDecommit = 0x4000, kMemRelease = 0x8000;
constexpr size_t kLargestRegion = 0x7FFF0000;  // a 32-bit process has no more
constexpr DWORD kErrorInvalidAddress = 487;

struct Region {
  size_t size;
  DWORD protect;
};
struct Regions {
  std::mutex lock;
  std::map<uintptr_t, Region> sizes;
};
Regions& regions() {
  static Regions* const instance = new Regions();
  return *instance;
}

// The region holding [address, address + size), if one does.
Region* region_of(uintptr_t address, size_t size) {
  auto it = regions().sizes.upper_bound(address);
  if (it == regions().sizes.begin()) return nullptr;
  --it;
  bool inside = address >= it->first && size <= it->second.size && address - it->first <= it->second.size - size;
  return inside ? &it->second : nullptr;
}

std::optional<int> native_protection(DWORD protect) {
  switch (protect) {
    case 0x01: return PROT_NONE;                                // PAGE_NOACCESS
    case 0x02: return PROT_READ;                                // PAGE_READONLY
    case 0x04: return PROT_READ | PROT_WRITE;                   // PAGE_READWRITE
    case 0x10: return PROT_EXEC;                                // PAGE_EXECUTE
    case 0x20: return PROT_READ | PROT_EXEC;                    // PAGE_EXECUTE_READ
    case 0x40: return PROT_READ | PROT_WRITE | PROT_EXEC;       // PAGE_EXECUTE_READWRITE
    default: return std::nullopt;
  }
}

size_t whole_pages(size_t size) { return (size + kPageSize - 1) / kPageSize * kPageSize; }

}  // namespace

VXWIN_API void GetSystemInfo(SystemInfo* info) {
  long processors = sysconf(_SC_NPROCESSORS_ONLN);
  DWORD count = processors > 0 && processors < 32 ? static_cast<DWORD>(processors) : 1;
  SystemInfo s{0,  // PROCESSOR_ARCHITECTURE_INTEL
               0,     kPageSize, reinterpret_cast<void*>(uintptr_t{0x10000}), reinterpret_cast<void*>(uintptr_t{0x7FFEFFFF}),
               (uintptr_t{1} << count) - 1, count, 586, kAllocationGranularity, 6, 0};
  write_value(info, s);
}

VXWIN_API void GetNativeSystemInfo(SystemInfo* info) { GetSystemInfo(info); }

VXWIN_API BOOL GetVersionExA(VersionA* info) { return fill_version(info); }
VXWIN_API BOOL GetVersionExW(VersionW* info) { return fill_version(info); }

// Reserving and committing are one here: the pages are mapped, zeroed and
// given the protection asked for. A place asked for is not granted.
VXWIN_API void* VirtualAlloc(void* address, size_t size, DWORD type, DWORD protect) {
  std::optional<int> prot = native_protection(protect);
  if (size == 0 || !(type & (kMemCommit | kMemReserve)) || (type & ~(kMemCommit | kMemReserve | 0x100000 | 0x80000)) ||
      !prot)
    return fail(error::kInvalidParameter, nullptr);
  std::lock_guard<std::mutex> guard(regions().lock);
  if (address) {
    // Committing inside a region already reserved: it is mapped already.
    uintptr_t at = reinterpret_cast<uintptr_t>(address) / kPageSize * kPageSize;
    if (Region* region = (type & kMemCommit) ? region_of(at, whole_pages(size)) : nullptr) {
      mprotect(reinterpret_cast<void*>(at), whole_pages(size), *prot);
      region->protect = protect;
      return reinterpret_cast<void*>(at);
    }
    return fail(kErrorInvalidAddress, nullptr);
  }
  if (size > kLargestRegion) return fail(error::kNotEnoughMemory, nullptr);
  void* p = mmap(nullptr, whole_pages(size), *prot, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return fail(error::kNotEnoughMemory, nullptr);
  regions().sizes[reinterpret_cast<uintptr_t>(p)] = {whole_pages(size), protect};
  return p;
}

// MEM_RELEASE takes the base and a size of 0; MEM_DECOMMIT gives the pages'
// memory back and leaves them mapped.
VXWIN_API BOOL VirtualFree(void* address, size_t size, DWORD type) {
  std::lock_guard<std::mutex> guard(regions().lock);
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  if (type == kMemRelease) {
    if (size != 0) return fail(error::kInvalidParameter, kFalse);
    auto it = regions().sizes.find(at);
    if (it == regions().sizes.end()) return fail(kErrorInvalidAddress, kFalse);
    munmap(address, it->second.size);
    regions().sizes.erase(it);
    return kTrue;
  }
  if (type == kMemDecommit) {
    size_t length = size ? whole_pages(size + at % kPageSize) : 0;
    at -= at % kPageSize;
    if (length == 0) {
      auto it = regions().sizes.find(at);
      if (it == regions().sizes.end()) return fail(kErrorInvalidAddress, kFalse);
      length = it->second.size;
    }
    if (!region_of(at, length)) return fail(kErrorInvalidAddress, kFalse);
    madvise(reinterpret_cast<void*>(at), length, MADV_DONTNEED);
    return kTrue;
  }
  return fail(error::kInvalidParameter, kFalse);
}

VXWIN_API BOOL VirtualProtect(void* address, size_t size, DWORD protect, DWORD* old_protect) {
  std::optional<int> prot = native_protection(protect);
  if (!prot) return fail(error::kInvalidParameter, kFalse);
  if (!old_protect) return fail(error::kNoAccess, kFalse);
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  size_t length = whole_pages(size + at % kPageSize);
  at -= at % kPageSize;
  std::lock_guard<std::mutex> guard(regions().lock);
  Region* region = size ? region_of(at, length) : nullptr;
  if (!region) return fail(kErrorInvalidAddress, kFalse);
  if (!write_value(old_protect, region->protect)) return fail(error::kNoAccess, kFalse);
  if (mprotect(reinterpret_cast<void*>(at), length, *prot) != 0) return fail(error::kInvalidParameter, kFalse);
  region->protect = protect;
  return kTrue;
}
