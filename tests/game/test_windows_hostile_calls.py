"""The Windows layer under hostile calls, run by the real engine: made-up
module handles, Windows-style argument lists, over-long names and symbolic
link loops, counts beyond their buffers, bad title pointers, the clipboard's
ownership of its blocks and window sizes X cannot hold. Each gives Windows'
failure result (or Windows' answer) and the game carries on."""
import os

from vxgame import run_debug, start_debug, write_game
from test_windows_ffi import END, WINLIB, lines, user_data

DECLARATIONS = r'''
local win = require("winlib")
local ffi = require("ffi")
ffi.cdef[[
void* __stdcall LoadLibraryA(LPCSTR name);
void* __stdcall GetProcAddress(void* module, LPCSTR name);
BOOL __stdcall FreeLibrary(void* module);
int __stdcall wvsprintfA(LPSTR out, LPCSTR format, va_list arguments);
BOOL __stdcall CreateDirectoryA(LPCSTR path, void* security);
BOOL __stdcall RemoveDirectoryA(LPCSTR path);
BOOL __stdcall DeleteFileA(LPCSTR path);
BOOL __stdcall CopyFileA(LPCSTR from, LPCSTR to, BOOL fail_if_exists);
BOOL __stdcall MoveFileA(LPCSTR from, LPCSTR to);
DWORD __stdcall SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
DWORD __stdcall GlobalSize(HANDLE block);
BOOL __stdcall MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL __stdcall SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy, UINT flags);
]]
local function show(...) print(table.concat({...}, " ")) end
'''

CALLS = DECLARATIONS + r'''
local k, u = win.kernel32, win.user32
local INVALID = ffi.cast("HANDLE", -1)
local function last() return k.GetLastError() end
local function isnull(p) return tostring(p == nil) end

-- module handles: made up, a heap block, freed
local heap = ffi.new("char[64]")
show("module", isnull(k.GetProcAddress(ffi.cast("void*", 0x12345678), "GetTickCount")), last(),
     isnull(k.GetProcAddress(heap, "GetTickCount")), last(), k.FreeLibrary(ffi.cast("void*", 0x12345678)), last(),
     k.FreeLibrary(heap), last())
local kernel = k.LoadLibraryA("KERNEL32.DLL")
show("loaded", isnull(kernel), isnull(k.GetProcAddress(kernel, "GetTickCount")), k.FreeLibrary(kernel),
     k.FreeLibrary(kernel), last(), isnull(k.GetProcAddress(kernel, "GetTickCount")), last())

-- wvsprintfA: the arguments one after another, as Windows code builds them
local out = ffi.new("char[1100]")
local packed = ffi.new("struct __attribute__((packed)) { int32_t a; const char* s; int64_t big; int32_t c; }",
                       -5, "文", 1234567890123, 65)
show("wvsprintf", k.wvsprintfA(out, "%d|%s|%I64d|%c", ffi.cast("va_list", packed)), ffi.string(out))
show("too few", k.wvsprintfA(out, "%d %d %d", ffi.cast("va_list", 16)), last(),
     k.wvsprintfA(out, "%s", ffi.cast("va_list", ffi.new("uintptr_t[1]", 24))), ffi.string(out))
show("long", k.wvsprintfA(out, ("%s"):rep(3), ffi.cast("va_list", ffi.new("const char*[3]", ("x"):rep(600), "y", "z"))))

-- names over 255 bytes and a symbolic link loop ("loop" points to itself)
local long = ("名"):rep(130)
show("long names", k.CreateDirectoryA(long, nil), last(), k.RemoveDirectoryA(long), last(), k.DeleteFileA(long), last(),
     k.CopyFileA("main.lua", long, 0), last(), k.MoveFileA("main.lua", long), last(),
     tostring(k.CreateFileA(long, 0x40000000, 0, nil, 2, 0, nil) == INVALID), last(),
     tonumber(ffi.cast("intptr_t", k.ShellExecuteA(nil, "open", long, nil, nil, 1))),
     win.mci("open " .. long .. ".wav alias music"))
show("loop", k.CreateDirectoryA("loop\\sub", nil), last(), k.RemoveDirectoryA("loop\\sub"), last(),
     tostring(k.CreateFileA("loop", 0x80000000, 0, nil, 3, 0, nil) == INVALID), last(),
     k.CopyFileA("loop", "copy", 0), last(), k.MoveFileA("loop\\a", "b"), last(),
     k.GetFileAttributesA("loop\\a"), k.DeleteFileA("loop"), k.GetFileAttributesA("loop"))

-- a count beyond the buffer: nothing written, the file pointer stays
local file = k.CreateFileA("out.bin", 0x40000000, 0, nil, 2, 0, nil)
local small, done = ffi.new("char[100]", "data"), ffi.new("DWORD[1]", 77)
show("write", k.WriteFile(file, small, 0xFFFFFFFF, done, nil), last(), done[0], k.SetFilePointer(file, 0, nil, 1),
     k.WriteFile(file, small, 4, done, nil), done[0], k.CloseHandle(file))

-- values on the root key
local a = win.advapi32
local HKCU = ffi.cast("HKEY", 0x80000001)
local size, got = ffi.new("DWORD[1]", 4), ffi.new("DWORD[1]")
show("root value", a.RegSetValueExA(HKCU, "根值", 0, 4, ffi.cast("const BYTE*", ffi.new("DWORD[1]", 9)), 4),
     a.RegQueryValueExA(HKCU, "根值", nil, nil, ffi.cast("BYTE*", got), size), got[0])
'''


def test_hostile_calls_get_windows_failures_without_a_window(tmp_path):
    game = write_game(tmp_path / "游戏", {"main.lua": CALLS, "winlib.lua": WINLIB})
    os.symlink("loop", game / "loop")
    run = run_debug(game, env=user_data(tmp_path))
    assert run.returncode == 0 and run.editor.endswith(END), run.stderr + run.editor
    printed = lines(run.editor)
    # ERROR_MOD_NOT_FOUND for handles nobody gave out, and for one freed
    assert printed[0] == "module true 126 true 126 0 126 0 126"
    assert printed[1] == "loaded false false 1 0 126 true 126"
    assert printed[2] == "wvsprintf 21 -5|文|1234567890123|A"
    # an argument list that cannot be read: 0 and ERROR_NOACCESS; a text that cannot be read: "(null)"
    assert printed[3] == "too few 0 998 6 (null)"
    assert printed[4] == "long 602"
    # ERROR_FILENAME_EXCED_RANGE; ShellExecuteA: SE_ERR_FNF; MCI: file not found
    assert printed[5] == "long names 0 206 0 206 0 206 0 206 0 206 true 206 2 275"
    # ERROR_CANT_RESOLVE_FILENAME; the link itself can be deleted
    assert printed[6] == "loop 0 1921 0 1921 true 1921 0 1921 0 1921 4294967295 1 4294967295"
    # ERROR_NOACCESS, nothing written; then 4 bytes
    assert printed[7] == "write 0 998 0 0 1 4 1"
    assert (game / "out.bin").read_bytes() == b"data"
    assert printed[8] == "root value 0 0 9"
    assert "C++ exception" not in run.editor + run.stderr


WINDOW = DECLARATIONS + r'''
local k, u = win.kernel32, win.user32
C_引擎_创建("窗口", 30, 64, 48, true, true, true, "", false)
local hwnd = win.hwnd()
-- a title pointer that cannot be read changes nothing
u.SetWindowTextA(hwnd, "标题")
local title = ffi.new("char[32]")
show("title", u.SetWindowTextA(hwnd, ffi.cast("const char*", 16)), k.GetLastError(), u.GetWindowTextA(hwnd, title, 32),
     ffi.string(title))
-- the clipboard owns what it hands out and what it accepted
local block = k.GlobalAlloc(2, 16)
ffi.copy(k.GlobalLock(block), "剪贴", 5)
u.OpenClipboard(hwnd)
u.EmptyClipboard()
u.SetClipboardData(1, block)
local held = u.GetClipboardData(1)
show("clip", tostring(held == block), tostring(u.SetClipboardData(1, held) == held))
local mine = k.GlobalAlloc(2, 16)
u.EmptyClipboard()
local again = u.GetClipboardData(1)
show("clip own", k.GlobalSize(mine), tostring(k.GlobalSize(again) >= 0))
u.CloseClipboard()
-- sizes X cannot hold
show("huge", u.MoveWindow(hwnd, 0, 0, 65536, 65536, 1), u.SetWindowPos(hwnd, nil, 10, 10, 131072, -5, 0),
     u.MoveWindow(hwnd, 0, 0, 0x7FFFFFFF, -0x7FFFFFFF, 1), u.MoveWindow(hwnd, 20, 20, 200, 150, 1))
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 5 then
    local rect = ffi.new("RECT")
    u.GetClientRect(hwnd, rect)
    show("ready", tostring(rect.right > 0 and rect.bottom > 0))
    u.PostMessageA(nil, 0x12, 0, 0)
  end
end
function 屏幕渲染() end
'''


def test_window_sizes_beyond_x_limits_title_and_clipboard_ownership(tmp_path, display):
    game = write_game(tmp_path, {"main.lua": WINDOW, "winlib.lua": WINLIB})
    with start_debug(game) as running:
        running.wait_for(r"ready true")
        run = running.finish()
    assert run.returncode == 0 and run.editor.endswith(END), run.stderr + run.editor
    printed = lines(run.editor)
    assert printed[0] == "title 0 998 4 标题"
    assert printed[1] == "clip true true"
    # the script's own block is untouched by the clipboard changing
    assert printed[2] == "clip own 16 true"
    assert printed[3] == "huge 1 1 1 1"
