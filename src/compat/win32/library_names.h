// The Windows system libraries scripts load by name, and what each one is
// here: OpenGL and GLU come from the system's libraries, the others from
// the compatibility library (whose exports include the C library's).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vx::compat::win32 {

struct WindowsLibrary {
  std::string_view name;    // lower case, without ".dll"
  std::string_view system;  // the system library it maps to; empty: ours
};

inline constexpr std::array<WindowsLibrary, 10> kWindowsLibraries = {{
    {"opengl32", "libGL.so.1"},
    {"glu32", "libGLU.so.1"},
    {"kernel32", ""},
    {"user32", ""},
    {"gdi32", ""},
    {"winmm", ""},
    {"imm32", ""},
    {"shell32", ""},
    {"advapi32", ""},
    {"msvcrt", ""},
}};

// "USER32.DLL", "user32.dll", "User32" all name user32.
inline std::string windows_library_key(std::string_view name) {
  std::string key;
  for (char c : name) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (key.size() > 4 && key.ends_with(".dll")) key.resize(key.size() - 4);
  return key;
}

inline const WindowsLibrary* find_windows_library(std::string_view name) {
  std::string key = windows_library_key(name);
  for (const WindowsLibrary& library : kWindowsLibraries) {
    if (library.name == key) return &library;
  }
  return nullptr;
}

}  // namespace vx::compat::win32
