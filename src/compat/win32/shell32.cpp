// shell32: opening a URL or file with the desktop's opener, and the
// per-user folders Windows names by CSIDL number.
#include "compat/win32/common.h"

using namespace vx::compat::win32;

namespace {

constexpr DWORD kCsidlFlagCreate = 0x8000;

// CSIDL numbers to our folder kinds.
std::optional<std::string> folder_for(int32_t csidl) {
  switch (csidl & 0xFF) {
    case 0x05: case 0x2E: return "documents";  // CSIDL_PERSONAL, CSIDL_COMMON_DOCUMENTS
    case 0x1A: case 0x1C: case 0x23: return "appdata";  // APPDATA, LOCAL_APPDATA, COMMON_APPDATA
    case 0x24: return "windows";
    case 0x25: case 0x29: return "system";
    case 0x10: case 0x00: return "desktop";
    default: return std::nullopt;
  }
}

}  // namespace

// Returns a value above 32 on success, as the HINSTANCE Windows gives back.
VXWIN_API void* ShellExecuteA(HWND hwnd, const char* operation, const char* file, const char* parameters,
                              const char* directory, int32_t show) {
  std::string verb = lower_ascii(operation ? read_text(operation).value_or("") : "open");
  std::optional<std::string> target = read_text(file);
  if (!target || target->empty()) return reinterpret_cast<void*>(uintptr_t{2});  // SE_ERR_FNF
  if (verb != "open" && !verb.empty()) return reinterpret_cast<void*>(uintptr_t{31});  // SE_ERR_NOASSOC
  const bool url = target->find("://") != std::string::npos || lower_ascii(target->substr(0, 7)) == "mailto:";
  std::string what = url ? windows_host()->gbk_to_utf8(*target) : windows_host()->native_path(*target);
  if (!windows_host()->open_with_desktop(what)) return reinterpret_cast<void*>(static_cast<uintptr_t>(url ? 31 : 2));
  return reinterpret_cast<void*>(uintptr_t{42});
}

VXWIN_API int32_t SHGetFolderPathA(HWND hwnd, int32_t csidl, void* token, DWORD flags, char* path) {
  constexpr int32_t kInvalidArgument = static_cast<int32_t>(0x80070057);
  std::optional<std::string> kind = folder_for(csidl);
  if (!kind || !path) return kInvalidArgument;
  std::string folder = windows_host()->utf8_to_gbk(windows_host()->user_folder(*kind));
  return write_text(path, folder, 260) ? 0 : kInvalidArgument;
}

VXWIN_API BOOL SHGetSpecialFolderPathA(HWND hwnd, char* path, int32_t csidl, BOOL create) {
  return SHGetFolderPathA(hwnd, csidl | (create ? kCsidlFlagCreate : 0), nullptr, 0, path) == 0 ? kTrue : kFalse;
}
