// The Windows libraries scripts load by name, and what each one is here:
// OpenGL and GLU come from the system's libraries, every other Windows
// library from the compatibility library (whose exports include the C
// library's). A Windows library we have nothing of is still a library: its
// functions resolve to what we provide, and the rest fail when called.
#pragma once
#include <array>
#include <utility>
#include <optional>
#include <string>
#include <string_view>

namespace vx::compat::win32 {

struct WindowsLibrary {
  std::string name;         // lower case, without folder or ".dll"
  std::string_view system;  // the system library it maps to; empty: ours
};

inline constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kSystemMapped = {{
    {"opengl32", "libGL.so.1"},
    {"glu32", "libGLU.so.1"},
}};

// Windows' own libraries that bindings name without ".dll".
inline constexpr std::string_view kWindowsLibraryNames[] = {
    "kernel32", "user32",   "gdi32",    "winmm",    "imm32",    "shell32",  "advapi32", "msvcrt",
    "comctl32", "comdlg32", "ole32",    "oleaut32", "dwmapi",   "rpcrt4",   "ntdll",    "ws2_32",
    "wsock32",  "version",  "psapi",    "shlwapi",  "uxtheme",  "setupapi", "winspool", "secur32",
    "crypt32",  "iphlpapi", "dbghelp",  "dinput",   "dinput8",  "dsound",   "xinput1_3", "xinput1_4",
    "xinput9_1_0", "msimg32", "usp10",  "gdiplus",  "winhttp",  "wininet",  "urlmon",   "mpr",
    "netapi32", "userenv",  "wtsapi32", "powrprof", "hid",      "avrt",     "bcrypt",   "kernelbase",
    "ucrtbase", "shcore",   "d3d9",     "d3d11",    "dxgi",     "ddraw",    "ntoskrnl",
};

inline bool has_prefix(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "C:\\Windows\\System32\\USER32.DLL", "user32.dll", "User32" all give
// user32; `suffixed` tells whether the name carried ".dll" or ".drv".
inline std::string windows_library_key(std::string_view name, bool* suffixed = nullptr) {
  size_t slash = name.find_last_of("/\\");
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  std::string key;
  for (char c : name) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  bool suffix = key.size() > 4 && (key.ends_with(".dll") || key.ends_with(".drv"));
  if (suffix) key.resize(key.size() - 4);
  if (suffixed) *suffixed = suffix;
  return key;
}

// The library a Windows name stands for: any "*.dll" name, the API-set
// names ("api-ms-win-mm-time-l1-1-0"), Windows' own libraries by their bare
// names and the C runtimes (msvcr100, vcruntime140); nullopt for other names,
// which are not Windows libraries.
inline std::optional<WindowsLibrary> find_windows_library(std::string_view name) {
  bool suffixed = false;
  std::string key = windows_library_key(name, &suffixed);
  if (key.empty()) return std::nullopt;
  for (const auto& [windows, system] : kSystemMapped) {
    if (key == windows) return WindowsLibrary{key, system};
  }
  bool known = suffixed || has_prefix(key, "api-ms-win-") || has_prefix(key, "ext-ms-win-") ||
               has_prefix(key, "msvcr") || has_prefix(key, "msvcp") || has_prefix(key, "vcruntime");
  for (std::string_view windows : kWindowsLibraryNames) known = known || key == windows;
  if (!known) return std::nullopt;
  return WindowsLibrary{key, ""};
}

}  // namespace vx::compat::win32
