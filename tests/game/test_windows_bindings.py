"""Support libraries written the way published Windows bindings are: modules
that bind every function they declare when they load, libraries named as
bindings name them (bare, with ".dll", API-set names, full paths), the
`package.preload.ffi()` idiom of some frameworks, and the call trace that
shows makers which Windows functions a game uses."""
import os
import subprocess

from vxgame import run_debug, start_debug, write_game

END = "被调试VX程序运行完毕"


def lines(editor):
    return [" ".join(line[2:].split()) for line in editor.split("\r\n") if line.startswith("*")]


# A window/clipboard/system module in the style of published bindings: the
# ffi module fetched through the preload function, every declared function
# bound to a local when the module loads, some of them functions nobody
# provides here.
BINDING = r'''
local ffi = package.preload.ffi()
local M = {}
if ffi.os ~= "Windows" then return M end
ffi.cdef[[
typedef unsigned long DWORD;
typedef int BOOL;
typedef void* HWND;
typedef void* HANDLE;
typedef struct { unsigned long Data1; unsigned short Data2, Data3; unsigned char Data4[8]; } UUID;
typedef struct { DWORD dwSize; DWORD dwICC; } INITCOMMONCONTROLSEX;
DWORD __stdcall GetTickCount(void);
DWORD __stdcall timeGetTime(void);
int __stdcall MessageBoxA(HWND, const char*, const char*, unsigned int);
HWND __stdcall CreateWindowExA(DWORD, const char*, const char*, DWORD, int, int, int, int, HWND, void*, void*, void*);
long __stdcall UuidCreate(UUID*);
BOOL __stdcall InitCommonControlsEx(const INITCOMMONCONTROLSEX*);
long __stdcall CoInitialize(void*);
long __stdcall DwmFlush(void);
]]
local C = ffi.C
local kernel32 = ffi.load("C:\\Windows\\System32\\KERNEL32.DLL")
local user32 = ffi.load("user32")
local rpcrt4 = ffi.load("Rpcrt4")
local comctl32 = ffi.load("comctl32.dll")
local ole32 = ffi.load("OLE32")
local dwmapi = ffi.load("dwmapi")
local time = ffi.load("api-ms-win-mm-time-l1-1-0")
M.GetTickCount = kernel32.GetTickCount
M.timeGetTime = time.timeGetTime
M.MessageBoxA = user32.MessageBoxA
M.CreateWindowExA = user32.CreateWindowExA
M.UuidCreate = rpcrt4.UuidCreate
M.InitCommonControlsEx = comctl32.InitCommonControlsEx
M.CoInitialize = ole32.CoInitialize
M.DwmFlush = dwmapi.DwmFlush
M.CGetTickCount = C.GetTickCount
M.CCreateWindowExA = C.CreateWindowExA
M.same = ffi.load("kernel32") == kernel32 and ffi.load("Kernel32.dll") == kernel32
M.ffi = ffi
return M
'''

MAIN = r'''
local M = require("binding")
local ffi = require("ffi")
local function show(...) print(table.concat({...}, " ")) end
show("module", tostring(M.ffi == ffi), tostring(package.loaded.ffi == ffi), ffi.os, ffi.sizeof("long"),
     tostring(M.same))
show("provided", tostring(M.GetTickCount() > 0), tostring(M.timeGetTime() > 0), tostring(M.CGetTickCount() > 0),
     M.MessageBoxA(nil, "text", "title", 0))
for _, name in ipairs({"CreateWindowExA", "UuidCreate", "InitCommonControlsEx", "CoInitialize", "DwmFlush",
                       "CCreateWindowExA"}) do
  local ok, message = pcall(function() return M[name](nil) end)
  show("gap", name, tostring(ok), message)
end
-- names the script never declared and libraries that are not Windows' keep LuaJIT's own errors
show("undeclared", select(2, pcall(function() return ffi.load("user32").NoSuchFunction end)))
show("other", tostring((pcall(ffi.load, "no-such-library-here"))))
'''


def test_modules_that_bind_every_function_at_load_run_until_a_missing_one_is_called(tmp_path):
    game = write_game(tmp_path, {"main.lua": MAIN, "binding.lua": BINDING})
    run = run_debug(game)
    assert run.returncode == 0 and run.editor.endswith(END), run.stderr + run.editor
    printed = lines(run.editor)
    assert printed[:2] == ["module true true Windows 4 true", "provided true true true 1"]
    expected = [("CreateWindowExA", "user32.dll"), ("UuidCreate", "rpcrt4.dll"),
                ("InitCommonControlsEx", "comctl32.dll"), ("CoInitialize", "ole32.dll"),
                ("DwmFlush", "dwmapi.dll"),
                ("CreateWindowExA", "the default namespace: kernel32, user32, gdi32 or the C library")]
    for line, (name, library) in zip(printed[2:8], expected):
        assert line.startswith("gap ") and " false main.lua:" in line, line
        assert line.endswith(f"{name} ({library}) is not provided by vxengine's Windows compatibility layer"), line
    assert printed[8] == "undeclared main.lua:15: missing declaration for symbol 'NoSuchFunction'"
    assert printed[9] == "other false"


TRACED = r'''
local ffi = require("ffi")
ffi.cdef[[
unsigned long __stdcall GetTickCount(void);
unsigned long __stdcall GetCurrentThreadId(void);
void* __stdcall CreateWindowExA(unsigned long, const char*, const char*, unsigned long, int, int, int, int,
                                void*, void*, void*, void*);
int __stdcall lstrlenA(const char*);
]]
local k, u = ffi.load("kernel32"), ffi.load("user32.dll")
local bound = u.CreateWindowExA    -- bound, never called: not in the trace
local strlen = k.lstrlenA          -- bound, never called
for _ = 1, 3 do k.GetTickCount() end
pcall(function() return ffi.load("USER32").CreateWindowExA end)
print(pcall(bound, 0, nil, nil, 0, 0, 0, 0, 0, nil, nil, nil, nil))
print(pcall(bound, 0, nil, nil, 0, 0, 0, 0, 0, nil, nil, nil, nil))
'''


def test_the_trace_names_each_windows_function_on_its_first_call(tmp_path):
    game = write_game(tmp_path, {"main.lua": TRACED})
    traced = run_debug(game, env={"VX_WINDOWS_TRACE": "1"})
    assert traced.returncode == 0 and traced.editor.endswith(END), traced.stderr
    trace = [line for line in traced.stderr.splitlines() if line.startswith("vxengine: Windows function called:")]
    assert trace == ["vxengine: Windows function called: GetTickCount (kernel32.dll)",
                     "vxengine: Windows function called: CreateWindowExA (user32.dll) [not provided]"]
    quiet = run_debug(game)
    assert "Windows function called" not in quiet.stderr
    assert lines(quiet.editor) == lines(traced.editor)


WINDOW = r'''
local ffi = require("ffi")
ffi.cdef[[
typedef struct { long x, y; } POINT;
typedef struct { long left, top, right, bottom; } RECT;
int __stdcall SetCursorPos(int, int);
int __stdcall GetCursorPos(POINT*);
int __stdcall ClientToScreen(void*, POINT*);
int __stdcall SetWindowTextW(void*, const wchar_t*);
int __stdcall GetWindowTextW(void*, wchar_t*, int);
int __stdcall MultiByteToWideChar(unsigned int, unsigned long, const char*, int, wchar_t*, int);
int __stdcall WideCharToMultiByte(unsigned int, unsigned long, const wchar_t*, int, char*, int, const char*, int*);
void* __stdcall ImmGetContext(void*);
void* __stdcall ImmAssociateContext(void*, void*);
int __stdcall ImmReleaseContext(void*, void*);
int __stdcall GdiFlush(void);
void* __stdcall GetProcessHeap(void);
void* __stdcall HeapAlloc(void*, unsigned long, size_t);
int __stdcall HeapFree(void*, unsigned long, void*);
]]
local u, k, imm, g = ffi.load("user32"), ffi.load("kernel32"), ffi.load("imm32"), ffi.load("gdi32")
-- UTF-16 text the way bindings make it: MultiByteToWideChar from the script's own GBK
local function wide(s)
  local n = k.MultiByteToWideChar(936, 0, s, -1, nil, 0)
  local w = ffi.new("wchar_t[?]", n)
  k.MultiByteToWideChar(936, 0, s, -1, w, n)
  return w
end
local function narrow(w)
  local n = k.WideCharToMultiByte(936, 0, w, -1, nil, 0, nil, nil)
  local s = ffi.new("char[?]", n)
  k.WideCharToMultiByte(936, 0, w, -1, s, n, nil, nil)
  return ffi.string(s)
end
C_引擎_创建("窗口", 30, 200, 150, true, true, true, "", false)
local hwnd = ffi.cast("void*", C_取窗口句柄())
local n, title = 0, 1
local function where()
  local p = ffi.new("POINT")
  u.GetCursorPos(p)
  return p.x .. "," .. p.y
end
function 屏幕逻辑() n = n + 1 end
function 屏幕渲染()
  if n == 3 then
    -- the pointer moves at once, before any event of the window system arrives
    local origin = ffi.new("POINT")
    u.ClientToScreen(hwnd, origin)
    local moves = {}
    for _, p in ipairs({{40, 30}, {120, 90}, {5, 140}}) do
      u.SetCursorPos(origin.x + p[1], origin.y + p[2])
      moves[#moves + 1] = (where() == (origin.x + p[1]) .. "," .. (origin.y + p[2])) and "same" or where()
    end
    print("cursor", table.concat(moves, " "))
    u.SetWindowTextW(hwnd, wide("新标题 one"))
    local back = ffi.new("wchar_t[32]")
    print("title", u.GetWindowTextW(hwnd, back, 32), narrow(back))
    -- the input method off and on again around a text field, as IME helpers do
    local context = imm.ImmGetContext(hwnd)
    local previous = imm.ImmAssociateContext(hwnd, nil)
    print("ime", tostring(previous == context), tostring(imm.ImmGetContext(hwnd) == nil),
          tostring(imm.ImmAssociateContext(hwnd, context) == nil), tostring(imm.ImmGetContext(hwnd) == context))
    local heap = k.GetProcessHeap()
    local block = k.HeapAlloc(heap, 8, 64)
    print("heap", g.GdiFlush(), ffi.cast("unsigned char*", block)[63], k.HeapFree(heap, 0, block))
    print("ready", C_取窗口句柄())
  end
end
'''


def test_cursor_title_in_utf16_input_method_and_heap_in_the_game_window(tmp_path, display):
    game = write_game(tmp_path, {"main.lua": WINDOW})
    with start_debug(game) as running:
        window = running.wait_for(r"ready (\d+)").group(1)
        assert lines(running.editor)[:4] == ["cursor same same same", "title 7 新标题 one", "ime true true true true",
                                             "heap 1 0 1"]
        wm_name = subprocess.run(["xprop", "-id", window, "WM_NAME", "_NET_WM_NAME"], capture_output=True,
                                 env={**os.environ, "LC_ALL": "C.UTF-8"}, check=True).stdout.decode("utf-8")
        assert wm_name.splitlines() == ['WM_NAME(COMPOUND_TEXT) = "新标题 one"',
                                        '_NET_WM_NAME(UTF8_STRING) = "新标题 one"'], wm_name
        found = subprocess.run(["xdotool", "search", "--name", "新标题"], capture_output=True, text=True,
                               env={**os.environ, "LC_ALL": "C.UTF-8"})
        assert window in found.stdout.split(), found
