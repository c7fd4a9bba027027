/*
 * Installs the Windows compatibility layer into a LuaJIT state. A Lua chunk wraps ffi so type
 * texts and cdef declarations are rewritten to Windows types, ffi.os, jit.os and ffi.abi("win")
 * report Windows, and ffi.load of a Windows library name returns a proxy table. The proxy resolves
 * names from the system library, then from libvxwin32.so, or else gives a function that raises an
 * error when called. install_windows_layer resets the declared-function record, opens and attaches
 * the compatibility library, then runs the chunk in a protected call with nine arguments in the
 * order of the chunk's first line.
 */
#include "compat/windows_layer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "compat/host_services.h"
#include "compat/type_text.h"
#include "compat/win32/host.h"
#include "compat/win32/library_names.h"
#include "platform/files.h"
#include "platform/shared_library.h"

namespace vx::compat {
namespace {

// The file open_compat_library looks for in each candidate directory.
constexpr const char* kLibraryFile = "libvxwin32.so";

// Runs with (ffi, jit, rewrite, rewrite_declarations, windows_library,
// compat path or nil, load error, trace or nil, known_missing).
// rewrite_declarations is rewrite for ffi.cdef, noting the functions the
// text declares; known_missing(name) is true for a function declared so
// that our library does not export. windows_library(name) gives the
// library key and its system library ("" for ours), or nil for a name that
// is not a Windows library; trace(line) writes a line of the call trace.
constexpr const char* kInstallChunk = R"lua(
local ffi, jit, rewrite, rewrite_declarations, windows_library, compat_path, compat_error, trace, known_missing = ...
local type, pcall, error, rawset, setmetatable, tostring = type, pcall, error, rawset, setmetatable, tostring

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
for _, name in ipairs({"new", "cast", "typeof", "sizeof", "offsetof", "istype", "metatype", "alignof"}) do
  local f = ffi[name]
  ffi[name] = function(ct, ...) return f(windows_text(ct), ...) end
end
local cdef = ffi.cdef
ffi.cdef = function(text, ...)
  if type(text) == "string" then text = rewrite_declarations(text) end
  return cdef(text, ...)
end

ffi.os = "Windows"
jit.os = "Windows"
local abi = ffi.abi
ffi.abi = function(what)
  if what == "win" then return true end
  return abi(what)
end

-- "file:line: " of the nearest Lua code below the caller (a tail call
-- leaves no line of its own).
local getinfo = debug.getinfo
local function where()
  for level = 3, 12 do
    local info = getinfo(level, "Sl")
    if not info then break end
    if info.currentline > 0 then return ("%s:%d: "):format(info.short_src, info.currentline) end
  end
  return ""
end

-- What a library gives for a name it does not provide: a function that
-- fails when called, so a module that binds every function when it loads
-- still loads, and only the call that needs the missing one fails.
local function stand_in(name, library)
  local message = ("%s (%s) is not provided by vxengine's Windows compatibility layer"):format(name, library)
  local first = trace ~= nil
  return function()
    if first then first = false trace(("%s (%s) [not provided]"):format(name, library)) end
    error(where() .. message, 0)
  end
end

-- With the trace on, a provided function says its name on its first call.
local function traced(f, name, library)
  if trace == nil or not tostring(ffi.typeof(f)):find("(", 1, true) then return f end
  local first = true
  return function(...)
    if first then first = false trace(("%s (%s)"):format(name, library)) end
    return f(...)
  end
end

-- A library as a table that resolves names from the real libraries and
-- keeps what it resolved, so later calls are a plain table lookup. For a
-- library that is ours alone, a declared function it does not export is
-- known without asking LuaJIT, whose failed lookup costs a thrown error.
local function lookup(clib, name) return clib[name] end
local function proxy(clibs, library, ours_alone)
  return setmetatable({}, {
    __index = function(t, name)
      if ours_alone and type(name) == "string" and known_missing(name) then
        local v = stand_in(name, library)
        rawset(t, name, v)
        return v
      end
      for i = 1, #clibs do
        local ok, v = pcall(lookup, clibs[i], name)
        if ok then
          if type(v) == "cdata" then
            v = traced(v, name, library)
            rawset(t, name, v)
          end
          return v
        end
        -- A name the script never declared: LuaJIT's own message says so.
        if v:find("missing declaration", 1, true) then error((v:gsub("^windows layer:%d+: ", "")), 2) end
      end
      local v = stand_in(tostring(name), library)
      rawset(t, name, v)
      return v
    end,
    __newindex = function(_, name, v) clibs[1][name] = v end,
    __tostring = function() return "library: " .. library end,
  })
end

local C = ffi.C
ffi.C = proxy({C}, "the default namespace: kernel32, user32, gdi32 or the C library")

-- Any Windows library name gives a library: the system's GL and GLU for
-- opengl32 and glu32, ours for every other one.
local load = ffi.load
local loaded = {}
ffi.load = function(name, global)
  if type(name) ~= "string" then return load(name, global) end
  local key, system = windows_library(name)
  if key == nil then return load(name, global) end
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
  loaded[key] = proxy(clibs, key .. ".dll", system == "")
  return loaded[key]
end

-- One ffi module for the whole state: require, package.loaded and the
-- preload function some frameworks call directly all give this one.
package.loaded.ffi = ffi
package.preload.ffi = function() return ffi end
)lua";

// Returns nothing for a name that is not a Windows library; the chunk reads that as nil and falls
// back to the plain ffi.load.
int windows_library(lua_State* L) {
  size_t size = 0;
  const char* name = luaL_checklstring(L, 1, &size);
  std::optional<win32::WindowsLibrary> library = win32::find_windows_library(std::string_view(name, size));
  if (!library) return 0;
  lua_pushlstring(L, library->name.data(), library->name.size());
  lua_pushlstring(L, library->system.data(), library->system.size());
  return 2;
}

int trace_call(lua_State* L) {
  // Flushed at once, so each line is written before the traced call goes on.
  std::fprintf(stderr, "vxengine: Windows function called: %s\n", luaL_checkstring(L, 1));
  std::fflush(stderr);
  return 0;
}

bool trace_enabled() {
  // Any non-empty value other than "0" turns the trace on.
  const char* setting = std::getenv("VX_WINDOWS_TRACE");
  return setting && *setting && std::string(setting) != "0";
}

int rewrite_type_text(lua_State* L) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  // The length is passed along, so the whole text is rewritten, embedded NULs included.
  std::string rewritten = windows_type_text(std::string_view(text, size));
  lua_pushlstring(L, rewritten.data(), rewritten.size());
  return 1;
}

// The functions the script declared and our library's handle: what a
// library of ours alone is asked for is told apart from what it lacks
// without a failing lookup. The process has one script state with the
// layer at a time; installing the layer starts these afresh. Kept outside
// the Lua state's memory, which leak checkers do not read.
struct DeclaredFunctions {
  // Names from every ffi.cdef since the last install, gathered across calls.
  std::unordered_set<std::string> names;
  // Null when the compatibility library did not open; known_missing then always answers false.
  void* library = nullptr;
};
DeclaredFunctions g_declared;

int rewrite_declarations(lua_State* L) {
  size_t size = 0;
  const char* text = luaL_checklstring(L, 1, &size);
  std::vector<std::string_view> names;
  // The capacity is a guess of one name per 64 bytes; each name is copied into the set, so the
  // views need to live only until the loop ends.
  names.reserve(size / 64);
  std::string rewritten = windows_type_text(std::string_view(text, size), &names);
  for (std::string_view name : names) g_declared.names.emplace(name);
  lua_pushlstring(L, rewritten.data(), rewritten.size());
  return 1;
}

int known_missing(lua_State* L) {
  size_t size = 0;
  const char* name = luaL_checklstring(L, 1, &size);
  lua_pushboolean(L, g_declared.library && g_declared.names.count(std::string(name, size)) &&
                         !platform::shared_library_symbol(g_declared.library, name));
  return 1;
}

// Beside the executable first (an installed or shipped engine), then where
// the build put it.
std::string open_compat_library(std::string& error, void*& handle) {
  std::string exe = platform::executable_path();
  // With no '/' in the path, rfind gives npos and npos + 1 wraps to 0, so the first candidate is
  // the bare file name.
  const std::string candidates[] = {exe.substr(0, exe.rfind('/') + 1) + kLibraryFile,
                                    std::string(VX_COMPAT_LIBRARY_DIR) + "/" + kLibraryFile};
  for (const std::string& path : candidates) {
    // Each failure overwrites error, so after the loop it holds why the last candidate failed.
    void* library = platform::open_shared_library(path, &error);
    if (!library) continue;
    // A library without the attach entry is closed and skipped, and the next candidate is tried.
    auto attach = reinterpret_cast<win32::AttachFunction>(platform::shared_library_symbol(library, win32::kAttachSymbol));
    if (!attach) {
      error = path + ": not vxengine's compatibility library";
      platform::close_shared_library(library);
      continue;
    }
    // Attaching hands the library its host services before the chunk can call into it.
    attach(&host_services(path));
    handle = library;
    return path;
  }
  // The empty path makes install pass nil; the chunk then fails only when a library that only ours
  // serves is loaded.
  return {};
}

// What the installation hands the chunk besides the functions above.
struct InstallArguments {
  std::string compat_path;  // empty when our library did not load
  // The last open failure, quoted by the chunk when a library needs ours and it is missing.
  std::string compat_error;
};

// Loads and runs the chunk; a protected call, so any failure (the chunk,
// require, the chunk's own errors) comes back as one error.
int install(lua_State* L) {
  // lua_cpcall passes the InstallArguments pointer as light userdata at index 1.
  const auto* arguments = static_cast<const InstallArguments*>(lua_touserdata(L, 1));
  // The "=" makes the chunk name verbatim, so its errors begin "windows layer:N: ", the prefix the
  // chunk strips from LuaJIT's missing-declaration message.
  if (luaL_loadbuffer(L, kInstallChunk, std::char_traits<char>::length(kInstallChunk), "=windows layer") != 0)
    return lua_error(L);
  // ffi and jit are required and left on the stack as the chunk's first two arguments.
  lua_getglobal(L, "require");
  lua_pushliteral(L, "ffi");
  lua_call(L, 1, 1);
  lua_getglobal(L, "require");
  lua_pushliteral(L, "jit");
  lua_call(L, 1, 1);
  lua_pushcfunction(L, rewrite_type_text);
  lua_pushcfunction(L, rewrite_declarations);
  lua_pushcfunction(L, windows_library);
  // An empty path becomes nil, which the chunk tests to learn that our library is absent.
  if (arguments->compat_path.empty()) {
    lua_pushnil(L);
  } else {
    lua_pushlstring(L, arguments->compat_path.data(), arguments->compat_path.size());
  }
  lua_pushlstring(L, arguments->compat_error.data(), arguments->compat_error.size());
  // With nil for the trace, traced and stand_in skip every trace step.
  if (trace_enabled()) {
    lua_pushcfunction(L, trace_call);
  } else {
    lua_pushnil(L);
  }
  lua_pushcfunction(L, known_missing);
  // Nine arguments in the order of the chunk's local list; a Lua error inside reaches lua_cpcall
  // as its error.
  lua_call(L, 9, 0);
  return 0;
}

}  // namespace

bool windows_layer_enabled() {
  const char* setting = std::getenv("VX_WINDOWS_FFI");
  // Only the exact value "0" disables the layer; unset or any other value leaves it on.
  return !(setting && std::string(setting) == "0");
}

bool install_windows_layer(lua_State* L, std::string& error) {
  // A disabled layer counts as success and leaves the state untouched.
  if (!windows_layer_enabled()) return true;
  // Saved so the error message can be popped on failure.
  const int top = lua_gettop(L);
  // Reset before the library opens, so declarations and the handle from an earlier state do not
  // carry over.
  g_declared = DeclaredFunctions();
  InstallArguments arguments;
  arguments.compat_path = open_compat_library(arguments.compat_error, g_declared.library);
  // A missing compatibility library is not an error here; only a failure of the chunk returns
  // false.
  if (lua_cpcall(L, install, &arguments) == 0) return true;
  const char* message = lua_tostring(L, -1);
  error = std::string("the Windows layer could not be installed: ") + (message ? message : "(no message)");
  lua_settop(L, top);
  return false;
}

}  // namespace vx::compat
