// The Windows data model in ffi type text: the token rewrite on its own, and
// the installed layer in a script state (sizes, platform answers, library
// names, errors for functions nothing provides, the setting that turns it
// off).
#include <gtest/gtest.h>

#include <cstdlib>

#include "compat/type_text.h"
#include "compat/windows_layer.h"
#include "lua_fixture.h"

namespace {

using vx::compat::windows_type_text;

struct Case {
  const char* in;
  const char* out;
};

TEST(CompatTypeText, RewritesTheWindowsDataModel) {
  const Case cases[] = {
      {"long", "int"},
      {"unsigned long", "unsigned int"},
      {"unsigned long int", "unsigned int "},
      {"long int", "int "},
      {"signed long", "signed int"},
      {"long unsigned int", "int unsigned "},
      {"const long *", "const int *"},
      {"long*", "int*"},
      {"long long", "long long"},
      {"unsigned long long int", "unsigned long long int"},
      {"long double", "long double"},
      {"double long", "double long"},
      {"wchar_t", "uint16_t"},
      {"const wchar_t *", "const uint16_t *"},
      {"typedef unsigned long DWORD;", "typedef unsigned int DWORD;"},
      {"typedef struct { LONG x, y; } POINT;", "typedef struct { LONG x, y; } POINT;"},
      // names that merely contain "long", or wchar_t
      {"longitude", "longitude"},
      {"int along, long_name, longer; unsigned long ulong;", "int along, long_name, longer; unsigned int ulong;"},
      {"struct wchar_tag { int LONG; }", "struct wchar_tag { int LONG; }"},
      {"struct S { long a; long long b; } long_s;", "struct S { int a; long long b; } long_s;"},
      // calling conventions and import markers
      {"int __stdcall f(long x);", "int   f(int x);"},
      {"BOOL WINAPI SwapBuffers(HDC);", "BOOL   SwapBuffers(HDC);"},
      {"typedef long (CALLBACK *WNDPROC)(HWND, unsigned int, long, long);",
       "typedef int (  *WNDPROC)(HWND, unsigned int, int, int);"},
      {"__declspec(dllimport) long APIENTRY g(void);", " int   g(void);"},
      {"void __cdecl h(void);", "void   h(void);"},
      // comments, literals and preprocessor lines are kept as they are
      {"long /* long */ a; // long\n", "int /* long */ a; // long\n"},
      {"#pragma pack(push, 1)\nlong a;", "#pragma pack(push, 1)\nint a;"},
      {"long /* c */ int x;", "int /* c */  x;"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(windows_type_text(c.in), c.out) << "input: " << c.in;
}

// The names a declaration text follows with '(' are gathered beside the
// rewrite: the functions it declares (never a word in a comment or literal).
TEST(CompatTypeText, GathersTheNamesOfDeclaredFunctions) {
  std::vector<std::string_view> names;
  const std::string text =
      "DWORD __stdcall GetTickCount(void);\n"
      "BOOL WINAPI  SwapBuffers (HDC);\n"
      "typedef long (CALLBACK *WNDPROC)(HWND, long);\n"
      "/* Commented(void); */ struct { int x; } s; // Later(int)\n"
      "int __cdecl\nprintf(const char*, ...);";
  const std::string rewritten = windows_type_text(text, &names);
  EXPECT_EQ(rewritten, windows_type_text(text));  // the same rewrite
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.end()),
            (std::vector<std::string_view>{"GetTickCount", "SwapBuffers", "printf"}));
}

class CompatLayerTest : public LuaTest {
 protected:
  void SetUp() override {
    LuaTest::SetUp();
    std::string error;
    ASSERT_TRUE(vx::compat::install_windows_layer(L, error)) << error;
  }

  // Runs source and returns the error message, "" when it ran cleanly.
  std::string error_of(const std::string& source) {
    if (vx::script::run_chunk(L, source, "test")) return "";
    std::string message = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    return message;
  }
};

TEST_F(CompatLayerTest, WindowsStructsHaveTheirWindowsSizes) {
  run(R"(
    local ffi = require("ffi")
    ffi.cdef[[
      typedef unsigned long DWORD; typedef long LONG; typedef unsigned short WORD; typedef wchar_t WCHAR;
      typedef struct { LONG x, y; } POINT;
      typedef struct { LONG left, top, right, bottom; } RECT;
      typedef struct { WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds; } SYSTEMTIME;
      typedef struct { DWORD dwLowDateTime, dwHighDateTime; } FILETIME;
      typedef struct { DWORD a; long long b; } WIDE;
    ]]
    assert(ffi.sizeof("POINT") == 8, "POINT")
    assert(ffi.sizeof("RECT") == 16, "RECT")
    assert(ffi.sizeof("SYSTEMTIME") == 16, "SYSTEMTIME")
    assert(ffi.sizeof("FILETIME") == 8, "FILETIME")
    assert(ffi.sizeof("WIDE") == 16 and ffi.offsetof("WIDE", "b") == 8, "long long stays 64 bits")
    assert(ffi.sizeof("long") == 4 and ffi.sizeof("unsigned long int") == 4, "long")
    assert(ffi.sizeof("WCHAR[3]") == 6 and ffi.alignof("wchar_t") == 2, "wchar_t")
    assert(ffi.istype("unsigned long", ffi.new("DWORD", 7)), "istype")
    assert(ffi.cast("unsigned long", -1) == 4294967295, "cast wraps at 32 bits")
    assert(ffi.sizeof(ffi.typeof("long[2]")) == 8, "typeof")
    assert(ffi.sizeof("void*") == 8, "pointers stay 64 bits")
    assert(ffi.os == "Windows" and jit.os == "Windows" and ffi.abi("win") and ffi.abi("64bit"), "platform")
  )");
}

TEST_F(CompatLayerTest, WindowsLibraryNamesResolveAndGapsNameTheFunction) {
  run(R"(
    local ffi = require("ffi")
    ffi.cdef[[ unsigned long __stdcall GetTickCount(void); int lstrlenA(const char*); size_t strlen(const char*); ]]
    local k = ffi.load("KERNEL32.DLL")
    assert(k == ffi.load("kernel32"), "one library for every spelling")
    assert(k.lstrlenA("abc") == 3 and ffi.C.lstrlenA("hello") == 5, "resolved")
    assert(ffi.load("msvcrt").strlen("ab") == 2 and ffi.load("user32.dll"), "C library and user32")
  )");
  EXPECT_NE(error_of(R"(
    local ffi = require("ffi")
    ffi.cdef[[ int __stdcall CreateWindowExZ(int); ]]
    ffi.load("user32").CreateWindowExZ(1)
  )").find("CreateWindowExZ (user32.dll) is not provided by vxengine's Windows compatibility layer"),
            std::string::npos);
  EXPECT_NE(error_of("require('ffi').load('gdi32').NeverDeclared()").find("test\"]:1: missing declaration for symbol 'NeverDeclared'"), std::string::npos);
  EXPECT_NE(error_of("require('ffi').load('nosuchlibrary42')").find("nosuchlibrary42"), std::string::npos);
}

TEST(CompatLayerSetting, ZeroTurnsTheLayerOff) {
  setenv("VX_WINDOWS_FFI", "0", 1);
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  std::string error;
  EXPECT_TRUE(vx::compat::install_windows_layer(L, error));
  unsetenv("VX_WINDOWS_FFI");
  ASSERT_EQ(luaL_dostring(L, "local ffi = require('ffi') return ffi.sizeof('long') .. ffi.os"), 0);
  EXPECT_STREQ(lua_tostring(L, -1), "8Linux");
  lua_close(L);
}

// A state the layer cannot be installed into (no require, no ffi) is
// refused with the reason, and left as it was: the engine then stops
// instead of running Windows-made scripts on Linux's ffi.
TEST(CompatLayerSetting, AFailedInstallationSaysWhy) {
  lua_State* L = luaL_newstate();
  lua_pushinteger(L, 7);
  std::string error;
  EXPECT_FALSE(vx::compat::install_windows_layer(L, error));
  EXPECT_EQ(error, "the Windows layer could not be installed: attempt to call a nil value");
  EXPECT_EQ(lua_gettop(L), 1);
  lua_close(L);
}

}  // namespace
