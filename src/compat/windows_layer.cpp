#include "compat/windows_layer.h"

#include <cstdlib>
#include <string>

#include "compat/host_services.h"
#include "compat/type_text.h"
#include "compat/win32/host.h"
#include "compat/win32/library_names.h"
#include "platform/files.h"
#include "platform/shared_library.h"

namespace vx::compat {
namespace {

constexpr const char* kLibraryFile = "libvxwin32.so";

// Runs with (ffi, jit, rewrite, libraries, compat path or nil, load error).
// `libraries` maps each Windows name to its system library ("" for ours).
constexpr const char* kInstallChunk = R"lua(
local ffi, jit, rewrite, libraries, compat_path, compat_error = ...
local type, pcall, error, rawset, setmetatable = type, pcall, error, rawset, setmetatable

-- Type text: rewritten once per distinct text.
local cache, cached = {}, 0
local function windows_text(t)
  if type(t) ~= "string" then return t end
  local r = cache[t]
  if r then return r end
  r = rewrite(t)
  if cached >= 8192 then cache, cached = {}, 0 end
  cache[t] = r
  cached = cached + 1
  return r
end
for _, name in ipairs({"cdef", "new", "cast", "typeof", "sizeof", "offsetof", "istype", "metatype", "alignof"}) do
  local f = ffi[name]
  ffi[name] = function(ct, ...) return f(windows_text(ct), ...) end
end

ffi.os = "Windows"
jit.os = "Windows"
local abi = ffi.abi
ffi.abi = function(what)
  if what == "win" then return true end
  return abi(what)
end

-- A library as a table that resolves names from the real libraries and
-- keeps what it resolved, so later calls are a plain table lookup.
local function lookup(clib, name) return clib[name] end
local function proxy(clibs, library)
  return setmetatable({}, {
    __index = function(t, name)
      for i = 1, #clibs do
        local ok, v = pcall(lookup, clibs[i], name)
        if ok then
          if type(v) == "cdata" then rawset(t, name, v) end
          return v
        end
        -- A name the script never declared: LuaJIT's own message says so.
        if v:find("missing declaration", 1, true) then error((v:gsub("^windows layer:%d+: ", "")), 2) end
      end
      error(("%s (%s) is not provided by vxengine's Windows compatibility layer"):format(tostring(name), library), 2)
    end,
    __newindex = function(_, name, v) clibs[1][name] = v end,
    __tostring = function() return "library: " .. library end,
  })
end

local C = ffi.C
ffi.C = proxy({C}, "the default namespace: kernel32, user32, gdi32 or the C library")

local load = ffi.load
local loaded = {}
ffi.load = function(name, global)
  if type(name) ~= "string" then return load(name, global) end
  local key = name:lower():gsub("%.dll$", "")
  local system = libraries[key]
  if system == nil then return load(name, global) end
  if loaded[key] then return loaded[key] end
  local clibs = {}
  if system ~= "" then clibs[#clibs + 1] = load(system, global) end
  if not compat_path then
    if system == "" then
      error(("%s: vxengine's Windows compatibility library is missing (%s)"):format(name, compat_error), 2)
    end
  else
    clibs[#clibs + 1] = load(compat_path)
  end
  loaded[key] = proxy(clibs, key .. ".dll")
  return loaded[key]
end
)lua";

int rewrite_type_text(lua_State* L) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  std::string rewritten = windows_type_text(std::string_view(text, size));
  lua_pushlstring(L, rewritten.data(), rewritten.size());
  return 1;
}

// Beside the executable first (an installed or shipped engine), then where
// the build put it.
std::string open_compat_library(std::string& error) {
  std::string exe = platform::executable_path();
  const std::string candidates[] = {exe.substr(0, exe.rfind('/') + 1) + kLibraryFile,
                                    std::string(VX_COMPAT_LIBRARY_DIR) + "/" + kLibraryFile};
  for (const std::string& path : candidates) {
    void* library = platform::open_shared_library(path, &error);
    if (!library) continue;
    auto attach = reinterpret_cast<win32::AttachFunction>(platform::shared_library_symbol(library, win32::kAttachSymbol));
    if (!attach) {
      error = path + ": not vxengine's compatibility library";
      platform::close_shared_library(library);
      continue;
    }
    attach(&host_services(path));
    return path;
  }
  return {};
}

}  // namespace

bool windows_layer_enabled() {
  const char* setting = std::getenv("VX_WINDOWS_FFI");
  return !(setting && std::string(setting) == "0");
}

void install_windows_layer(lua_State* L) {
  if (!windows_layer_enabled()) return;
  const int top = lua_gettop(L);
  if (luaL_loadbuffer(L, kInstallChunk, std::char_traits<char>::length(kInstallChunk), "=windows layer") != 0) {
    lua_settop(L, top);
    return;
  }
  lua_getglobal(L, "require");
  lua_pushliteral(L, "ffi");
  lua_call(L, 1, 1);
  lua_getglobal(L, "require");
  lua_pushliteral(L, "jit");
  lua_call(L, 1, 1);
  lua_pushcfunction(L, rewrite_type_text);
  lua_createtable(L, 0, static_cast<int>(win32::kWindowsLibraries.size()));
  for (const win32::WindowsLibrary& library : win32::kWindowsLibraries) {
    lua_pushlstring(L, library.system.data(), library.system.size());
    lua_setfield(L, -2, std::string(library.name).c_str());
  }
  std::string error;
  std::string path = open_compat_library(error);
  if (path.empty()) {
    lua_pushnil(L);
  } else {
    lua_pushstring(L, path.c_str());
  }
  lua_pushstring(L, error.c_str());
  lua_pcall(L, 6, 0, 0);
  lua_settop(L, top);
}

}  // namespace vx::compat
