// kernel32: time, errors, debug output, modules and libraries, the process,
// its environment and global memory.
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "compat/win32/common.h"
#include "compat/win32/handles.h"

using namespace vx::compat::win32;

namespace {

struct SystemTime {
  WORD year, month, day_of_week, day, hour, minute, second, milliseconds;
};

void fill_system_time(SystemTime* out, bool local) {
  timespec now{};
  std::timespec_get(&now, TIME_UTC);
  std::tm parts = local ? *std::localtime(&now.tv_sec) : *std::gmtime(&now.tv_sec);
  SystemTime t{static_cast<WORD>(parts.tm_year + 1900), static_cast<WORD>(parts.tm_mon + 1),
               static_cast<WORD>(parts.tm_wday),        static_cast<WORD>(parts.tm_mday),
               static_cast<WORD>(parts.tm_hour),        static_cast<WORD>(parts.tm_min),
               static_cast<WORD>(parts.tm_sec),         static_cast<WORD>(now.tv_nsec / 1000000)};
  write_value(out, t);
}

// The executable's own module handle (what GetModuleHandleA(NULL) gives).
char g_executable_module;
constexpr int64_t kCounterFrequency = 10000000;  // 100 ns ticks, as current Windows reports

// Module handles given out, as every other handle is kept: a made-up or
// freed handle is refused here instead of reaching the system's loader.
// `loads` counts LoadLibraryA calls not yet freed; a module GetModuleHandleA
// gave stays loaded for good.
struct Module {
  int loads = 0;
  bool pinned = false;
};
std::map<void*, Module>& modules() {
  static std::map<void*, Module> table;
  return table;
}

bool known_module(void* module) { return module == &g_executable_module || modules().count(module) != 0; }

}  // namespace

VXWIN_API DWORD GetTickCount() { return windows_host()->tick_ms(); }
VXWIN_API uint64_t GetTickCount64() { return static_cast<uint64_t>(windows_host()->precise_ms()); }
VXWIN_API void Sleep(DWORD ms) { windows_host()->sleep_ms(ms); }

VXWIN_API BOOL QueryPerformanceFrequency(int64_t* frequency) {
  return write_value(frequency, kCounterFrequency) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API BOOL QueryPerformanceCounter(int64_t* counter) {
  int64_t ticks = static_cast<int64_t>(windows_host()->precise_ms() * (kCounterFrequency / 1000));
  return write_value(counter, ticks) ? kTrue : fail(error::kNoAccess, kFalse);
}

VXWIN_API void GetLocalTime(SystemTime* out) { fill_system_time(out, true); }
VXWIN_API void GetSystemTime(SystemTime* out) { fill_system_time(out, false); }

VXWIN_API DWORD GetLastError() { return last_error(); }
VXWIN_API void SetLastError(DWORD code) { set_last_error(code); }

VXWIN_API void OutputDebugStringA(const char* text) {
  if (std::optional<std::string> t = read_text(text)) windows_host()->debug_output(*t);
}

VXWIN_API DWORD GetModuleFileNameA(void* module, char* buffer, DWORD size) {
  if (module && module != &g_executable_module) return fail(error::kModNotFound, DWORD{0});
  std::string path = windows_host()->utf8_to_gbk(windows_host()->executable_path());
  if (size == 0 || !buffer) return fail(error::kInsufficientBuffer, DWORD{0});
  // Too small: the text is cut to fit with its NUL and the size is returned.
  std::string cut = path.substr(0, std::min<size_t>(path.size(), size - 1));
  if (!write_text(buffer, cut, size)) return fail(error::kNoAccess, DWORD{0});
  if (cut.size() < path.size()) return fail(error::kInsufficientBuffer, size);
  return static_cast<DWORD>(cut.size());
}

VXWIN_API void* GetModuleHandleA(const char* name) {
  if (!name) return &g_executable_module;
  std::optional<std::string> text = read_text(name);
  if (!text) return fail(error::kInvalidParameter, nullptr);
  std::optional<std::string> native = native_library_name(*text);
  if (!native) return fail(error::kModNotFound, nullptr);
  // The system libraries are loaded on first ask and stay, so the handle
  // stays valid as a module handle does.
  void* library = windows_host()->load_library(native->c_str());
  if (!library) return fail(error::kModNotFound, nullptr);
  Module& module = modules()[library];
  if (module.pinned) windows_host()->free_library(library);  // one load of the system's is enough
  module.pinned = true;
  return library;
}

VXWIN_API void* LoadLibraryA(const char* name) {
  std::optional<std::string> text = read_text(name);
  if (!text) return fail(error::kInvalidParameter, nullptr);
  std::string native = native_library_name(*text).value_or(windows_host()->native_path(*text));
  void* library = windows_host()->load_library(native.c_str());
  if (!library) return fail(error::kModNotFound, nullptr);
  ++modules()[library].loads;
  return library;
}

VXWIN_API void* GetProcAddress(void* module, const char* name) {
  // Names below 0x10000 are ordinals, which only Windows' own files have.
  if (!module || reinterpret_cast<uintptr_t>(name) < 0x10000) return fail(error::kProcNotFound, nullptr);
  if (!known_module(module)) return fail(error::kModNotFound, nullptr);
  std::optional<std::string> text = read_text(name);
  if (!text) return fail(error::kInvalidParameter, nullptr);
  void* library = module == &g_executable_module ? nullptr : module;
  void* symbol = windows_host()->library_symbol(library, text->c_str());
  return symbol ? symbol : fail(error::kProcNotFound, nullptr);
}

VXWIN_API BOOL FreeLibrary(void* module) {
  if (!module) return fail(error::kInvalidHandle, kFalse);
  if (!known_module(module)) return fail(error::kModNotFound, kFalse);
  if (module == &g_executable_module) return kTrue;
  Module& entry = modules()[module];
  if (entry.loads == 0) return kTrue;  // a module that stays loaded
  windows_host()->free_library(module);
  if (--entry.loads == 0 && !entry.pinned) modules().erase(module);
  return kTrue;
}

VXWIN_API const char* GetCommandLineA() {
  static const std::string line = windows_host()->command_line();
  return line.c_str();
}

namespace {

// The value of an environment variable; the name is matched without regard
// to case, as Windows names its variables, an exact match first.
const char* environment_value(const std::string& name) {
  if (name.empty() || name.find('=') != std::string::npos) return nullptr;
  if (const char* exact = std::getenv(name.c_str())) return exact;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view line(*entry);
    const size_t equals = line.find('=');
    if (equals != std::string_view::npos && compare_ignoring_case(line.substr(0, equals), name) == 0)
      return *entry + equals + 1;
  }
  return nullptr;
}

}  // namespace

VXWIN_API DWORD GetEnvironmentVariableA(const char* name, char* buffer, DWORD size) {
  std::optional<std::string> text = read_text(name);
  if (!text) return fail(error::kInvalidParameter, DWORD{0});
  const char* value = environment_value(*text);
  if (!value) return fail(error::kEnvVarNotFound, DWORD{0});
  return copy_out_text(buffer, size, windows_host()->utf8_to_gbk(value));
}

VXWIN_API void ExitProcess(UINT code) { windows_host()->exit_process(code); }

// Global memory. A moveable block's handle names the block and GlobalLock
// gives the address of its bytes; a fixed block's handle is that address,
// as Windows documents, so scripts may write through it without a lock.
namespace {
constexpr UINT kGmemMoveable = 0x2;
constexpr UINT kGmemZeroInit = 0x40;
constexpr uint64_t kMaxGlobalBlock = uint64_t{1} << 30;
}  // namespace

VXWIN_API HANDLE GlobalAlloc(UINT flags, uint32_t size) {
  if (size > kMaxGlobalBlock) return fail(error::kNotEnoughMemory, HANDLE{nullptr});
  const bool zero = (flags & kGmemZeroInit) != 0;
  HANDLE block = (flags & kGmemMoveable) ? new_global_block(size, zero) : new_fixed_block(size, zero);
  return block ? block : fail(error::kNotEnoughMemory, HANDLE{nullptr});
}

VXWIN_API void* GlobalLock(HANDLE handle) {
  GlobalBlock* block = find_global_block(handle);
  if (!block) return fail(error::kInvalidHandle, nullptr);
  ++block->locks;
  return block->bytes.get();
}

VXWIN_API BOOL GlobalUnlock(HANDLE handle) {
  GlobalBlock* block = find_global_block(handle);
  if (!block) return fail(error::kInvalidHandle, kFalse);
  if (block->locks > 0) --block->locks;
  // FALSE with ERROR_SUCCESS: the block is unlocked now.
  set_last_error(error::kSuccess);
  return block->locks > 0 ? kTrue : kFalse;
}

VXWIN_API uint32_t GlobalSize(HANDLE handle) {
  GlobalBlock* block = find_global_block(handle);
  return block ? static_cast<uint32_t>(block->size) : fail(error::kInvalidHandle, uint32_t{0});
}

// NULL on success, the handle on failure.
VXWIN_API HANDLE GlobalFree(HANDLE handle) {
  return free_global_block(handle) ? nullptr : fail(error::kInvalidHandle, handle);
}
