"""Games whose support library calls the Windows system libraries through
LuaJIT's ffi, run by the real engine: the Windows data model in
declarations, drawing through opengl32, kernel32 time, code pages, files and
INI files, user32 window, cursor, keys and message boxes, the registry, and
sound through winmm's command strings."""
import subprocess
from pathlib import Path

from soundcheck import Capture, disk_audio, tone, write_sound
from vxgame import run_debug, start_debug, write_game
import xdo

END = "被调试VX程序运行完毕"
WINLIB = (Path(__file__).parent / "windows_support" / "winlib.lua").read_text(encoding="utf-8")


def lines(editor):
    """The printed lines, each without print's "* " and blanks around values."""
    return [" ".join(line[2:].split()) for line in editor.split("\r\n") if line.startswith("*")]


def user_data(tmp_path):
    return {"XDG_DATA_HOME": str(tmp_path / "user-data")}


KERNEL32 = r'''
local win = require("winlib")
local ffi = require("ffi")
local k, u = win.kernel32, win.user32
local function show(...) print(table.concat({...}, " ")) end

show("sizes", ffi.sizeof("POINT"), ffi.sizeof("RECT"), ffi.sizeof("SYSTEMTIME"), ffi.sizeof("LARGE_INTEGER"),
     ffi.sizeof("WIN32_FIND_DATAA"), ffi.sizeof("DWORD"), ffi.sizeof("WCHAR"), ffi.os, tostring(ffi.abi("win")))

local t0 = k.GetTickCount()
local f, c0, c1 = ffi.new("LARGE_INTEGER"), ffi.new("LARGE_INTEGER"), ffi.new("LARGE_INTEGER")
k.QueryPerformanceFrequency(f)
k.QueryPerformanceCounter(c0)
k.Sleep(150)
k.QueryPerformanceCounter(c1)
local ticks = k.GetTickCount() - t0
local counted = tonumber(c1.QuadPart - c0.QuadPart) * 1000 / tonumber(f.QuadPart)
show("sleep", tostring(ticks >= 150 and ticks < 600), tostring(counted >= 149 and counted < 600))
local now = ffi.new("SYSTEMTIME")
k.GetLocalTime(now)
show("year", tostring(now.wYear >= 2024 and now.wMonth >= 1 and now.wMonth <= 12))

-- code page 936 (and 0, the system code page) round trips, UTF-8 too
local text = "你好, 世界"
local n = k.MultiByteToWideChar(936, 0, text, -1, nil, 0)
local wide = ffi.new("WCHAR[?]", n)
show("wide", n, k.MultiByteToWideChar(936, 0, text, -1, wide, n), wide[0], wide[1], wide[4], wide[6])
local m = k.WideCharToMultiByte(0, 0, wide, -1, nil, 0, nil, nil)
local back = ffi.new("char[?]", m)
k.WideCharToMultiByte(0, 0, wide, -1, back, m, nil, nil)
local u8 = ffi.new("char[32]")
local u8n = k.WideCharToMultiByte(65001, 0, wide, -1, u8, 32, nil, nil)
local wide2 = ffi.new("WCHAR[16]")
k.MultiByteToWideChar(65001, 0, u8, -1, wide2, 16)
show("round", m, tostring(ffi.string(back) == text), u8n, tostring(wide2[1] == wide[1] and wide2[5] == wide[5]))

-- bad input: Windows' failure results, never a crash
local junk = ffi.cast("const char*", 16)
local small = ffi.new("WCHAR[2]")
show("bad", k.MultiByteToWideChar(12345, 0, "a", -1, nil, 0), k.GetLastError(),
     k.MultiByteToWideChar(936, 0, nil, -1, nil, 0), k.GetLastError(),
     k.MultiByteToWideChar(936, 0, junk, -1, nil, 0), k.GetLastError(),
     k.MultiByteToWideChar(936, 0, "abc", -1, ffi.cast("WCHAR*", 16), 10), k.GetLastError(),
     k.MultiByteToWideChar(936, 0, text, -1, small, 2), k.GetLastError(),
     k.lstrlenA(junk), tostring(k.lstrcpyA(ffi.cast("char*", 8), "x") == nil),
     tostring(k.GlobalAlloc(0, 0xFFFFFFF0) == nil), k.GetLastError(),
     k.CloseHandle(ffi.cast("HANDLE", 12345)), k.GetLastError())
-- a read-only text stays as it was even when the call fails on the other argument
local source = "keep"
k.lstrcpyA(ffi.cast("char*", 8), source)
show("kept", source)

-- files by Windows names, any case
local h = k.CreateFileA("数据\\存档.DAT", 0x40000000, 0, nil, 2, 0x80, nil)
local written = ffi.new("DWORD[1]")
k.WriteFile(h, "你好存档", 8, written, nil)
k.CloseHandle(h)
h = k.CreateFileA("数据/存档.dat", 0x80000000, 1, nil, 3, 0x80, nil)
local buf = ffi.new("char[16]")
local got = ffi.new("DWORD[1]")
k.ReadFile(h, buf, 16, got, nil)
show("file", written[0], k.GetFileSize(h, nil), got[0], ffi.string(buf, got[0]), k.CloseHandle(h),
     k.GetFileAttributesA("数据"), k.GetFileAttributesA("无此文件"), k.GetLastError())
local found = ffi.new("WIN32_FIND_DATAA")
local names = {}
local search = k.FindFirstFileA("数据\\*.dat", found)
repeat names[#names + 1] = ffi.string(found.cFileName) .. ":" .. found.nFileSizeLow until k.FindNextFileA(search, found) == 0
show("find", k.GetLastError(), k.FindClose(search), table.concat(names, ","))

-- INI files: what WritePrivateProfileStringA writes, the engine's own function reads
show("ini", k.WritePrivateProfileStringA("游戏", "名字", "小明", ".\\设置.ini"),
     k.WritePrivateProfileStringA("游戏", "等级", "12", ".\\设置.ini"), 读配置项("设置.INI", "游戏", "名字"))
local value = ffi.new("char[8]")
show("profile", k.GetPrivateProfileStringA("游戏", "名字", "无", value, 8, ".\\设置.ini"), ffi.string(value),
     k.GetPrivateProfileStringA("游戏", "无键", "默认", value, 8, ".\\设置.ini"), ffi.string(value),
     k.GetPrivateProfileIntA("游戏", "等级", 5, ".\\设置.ini"), k.GetPrivateProfileIntA("游戏", "无", 5, ".\\设置.ini"))

-- folders, debug output, Windows' own formatting
local path = ffi.new("char[260]")
local appdata = win.shell32.SHGetFolderPathA(nil, 0x1A, nil, 0, path) == 0 and ffi.string(path)
local temp = k.GetTempPathA(260, path) > 0 and ffi.string(path)
local opened = tonumber(ffi.cast("intptr_t", win.shell32.ShellExecuteA(nil, "open", "无此文件.txt", nil, nil, 1)))
show("folders", appdata, temp, opened)
k.OutputDebugStringA("调试信息\r\n")
local formatted = ffi.new("char[64]")
local length = u.wsprintfA(formatted, "%d-%s-%05X-%c-%u", ffi.new("int", -5), "文", ffi.new("int", 255),
                           ffi.new("int", 65), ffi.new("unsigned int", 7))
show("wsprintf", length, ffi.string(formatted))

-- the message box answers as if confirmed when nobody can click
show("box", u.MessageBoxA(nil, "确定退出吗?", "提示", 4), u.MessageBoxA(nil, "知道了", "提示", 0))

-- a Windows function nothing provides is a script error naming it
ffi.cdef[[ HWND __stdcall CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, void*, void*, void*); ]]
local ok, message = pcall(function() return u.CreateWindowExA(0, "a", "b", 0, 0, 0, 1, 1, nil, nil, nil, nil) end)
show("gap", tostring(ok), message)
'''


def test_kernel32_user32_files_and_text_without_a_window(tmp_path):
    game = write_game(tmp_path / "游戏", {"main.lua": KERNEL32, "winlib.lua": WINLIB})
    (game / "数据").mkdir()
    run = run_debug(game, env=user_data(tmp_path))
    assert run.returncode == 0, run.stderr
    assert run.editor.endswith(END), run.editor
    printed = lines(run.editor)
    assert printed[0] == "sizes 8 16 16 8 320 4 2 Windows true"
    assert printed[1] == "sleep true true"
    assert printed[2] == "year true"
    # 你 U+4F60, 好 U+597D, 世 U+4E16, the NUL; 4 two-byte characters + ", " + NUL in GBK; 3 bytes each in UTF-8
    assert printed[3] == "wide 7 7 20320 22909 19990 0"
    assert printed[4] == "round 11 true 15 true"
    # unknown code page, NULL, garbage source, garbage target, small buffer (ERROR_INSUFFICIENT_BUFFER),
    # lstrlenA/lstrcpyA on garbage, a huge block, a made-up handle
    assert printed[5] == "bad 0 87 0 87 0 87 0 87 0 122 0 true true 8 0 6"
    assert printed[6] == "kept keep"
    assert printed[7] == "file 8 8 8 你好存档 1 16 4294967295 2"
    assert printed[8] == "find 18 1 存档.DAT:8"
    assert printed[9] == "ini 1 1 小明"
    assert printed[10] == "profile 4 小明 4 默认 12 5"
    data = tmp_path / "user-data" / "vxengine" / "windows"
    assert printed[11] == f"folders {data}/appdata {data}/temp/ 2"  # ShellExecuteA: SE_ERR_FNF
    assert "调试信息\r\n" in run.editor
    assert printed[12] == "wsprintf 15 -5-文-000FF-A-7"
    assert printed[13] == "box 6 1"
    assert printed[14].startswith("gap false main.lua:")
    assert printed[14].endswith("CreateWindowExA (user32.dll) is not provided by vxengine's Windows compatibility layer")
    assert "[提示] 确定退出吗?" in run.stderr
    assert (game / "设置.ini").read_bytes().decode("gbk") == "[游戏]\r\n名字=小明\r\n等级=12\r\n"


REGISTRY = r'''
local win = require("winlib")
local ffi = require("ffi")
local a = win.advapi32
local HKCU = ffi.cast("HKEY", 0x80000001)
local key = ffi.new("HKEY[1]")
local disposition = ffi.new("DWORD[1]")
local function show(...) print(table.concat({...}, " ")) end
if MODE == "write" then
  show("create", a.RegCreateKeyExA(HKCU, "Software\\我的游戏\\设置", 0, nil, 0, 0xF003F, nil, key, disposition), disposition[0])
  local level = ffi.new("DWORD[1]", 42)
  show("set", a.RegSetValueExA(key[0], "Level", 0, 4, ffi.cast("const BYTE*", level), 4),
       a.RegSetValueExA(key[0], "Name", 0, 1, ffi.cast("const BYTE*", "小明"), 5), a.RegCloseKey(key[0]))
else
  show("open", a.RegOpenKeyExA(HKCU, "software\\我的游戏\\设置", 0, 0x20019, key),
       a.RegOpenKeyExA(HKCU, "Software\\无此键", 0, 0x20019, ffi.new("HKEY[1]")))
  local kind, size = ffi.new("DWORD[1]"), ffi.new("DWORD[1]", 4)
  local level = ffi.new("DWORD[1]")
  show("dword", a.RegQueryValueExA(key[0], "LEVEL", nil, kind, ffi.cast("BYTE*", level), size), kind[0], level[0])
  local text = ffi.new("char[2]")
  size[0] = 2
  show("small", a.RegQueryValueExA(key[0], "Name", nil, kind, ffi.cast("BYTE*", text), size), size[0])
  text = ffi.new("char[16]")
  size[0] = 16
  show("sz", a.RegQueryValueExA(key[0], "Name", nil, kind, ffi.cast("BYTE*", text), size), kind[0], ffi.string(text))
  show("bad", a.RegQueryValueExA(ffi.cast("HKEY", 77), "Name", nil, nil, nil, nil),
       a.RegQueryValueExA(key[0], "无", nil, nil, nil, nil), a.RegCloseKey(key[0]))
end
'''


def test_registry_values_survive_a_restart(tmp_path):
    env = user_data(tmp_path)
    game = write_game(tmp_path / "game", {"winlib.lua": WINLIB})
    for mode in ("write", "read"):
        write_game(game, {"main.lua": f'MODE = "{mode}"\n' + REGISTRY})
        run = run_debug(game, env=env)
        assert run.returncode == 0 and run.editor.endswith(END), run.stderr
        if mode == "write":
            assert lines(run.editor) == ["create 0 1", "set 0 0 0"]
    assert lines(run.editor) == ["open 0 2", "dword 0 4 42", "small 234 5", "sz 0 1 小明", "bad 6 2 0"]
    store = tmp_path / "user-data" / "vxengine" / "windows" / "registry" / "registry.txt"
    assert store.exists() and not list(store.parent.glob("*.tmp*"))


WINDOW = r'''
local win = require("winlib")
local ffi = require("ffi")
local u, gl, g = win.user32, win.opengl32, win.gdi32
local function show(...) print(table.concat({...}, " ")) end
C_引擎_创建("窗口", 30, 64, 48, true, true, true, "", false)
local hwnd = win.hwnd()
local rect = ffi.new("RECT")
u.GetClientRect(hwnd, rect)
show("client", rect.right, rect.bottom, g.GetDeviceCaps(hwnd, 88), tostring(gl.wglGetCurrentContext() ~= nil),
     tostring(gl.wglGetProcAddress("glGenBuffers") ~= nil), u.GetClientRect(ffi.cast("HWND", 99), rect))
-- the clipboard: CF_TEXT in GBK, through a global memory block
local k = win.kernel32
local block = k.GlobalAlloc(2, 16)
ffi.copy(k.GlobalLock(block), "剪贴板", 7)
show("clip set", u.OpenClipboard(hwnd), u.EmptyClipboard(), tostring(u.SetClipboardData(1, block) ~= nil),
     u.CloseClipboard(), tostring(u.GetClipboardData(1) == nil), k.GetLastError())
u.OpenClipboard(hwnd)
show("clip get", ffi.string(k.GlobalLock(u.GetClipboardData(1))), u.CloseClipboard())
u.SetWindowTextA(hwnd, "新标题")
local title = ffi.new("char[32]")
show("title", u.GetWindowTextA(hwnd, title, 32), ffi.string(title))
local n, last, posted = 0, "", false
function 屏幕逻辑() n = n + 1 end
function 屏幕渲染()
  gl.glClearColor(0, 0, 1, 1)
  gl.glClear(0x4000)
  gl.glColor3ub(255, 0, 0)
  gl.glRectf(10, 10, 20, 20)
  if n == 3 then
    show("pixels", win.pixel(10, 10), win.pixel(19, 19), win.pixel(20, 20), win.pixel(9, 10))
    show("ready", C_取窗口句柄())
  end
  if n > 3 then
    local p = ffi.new("POINT")
    u.GetCursorPos(p)
    u.ScreenToClient(hwnd, p)
    local line = string.format("input %d %d %s", p.x, p.y, tostring(u.GetAsyncKeyState(0x41) ~= 0))
    if line ~= last then show(line) last = line end
    -- Q closes the window the Windows way: WM_CLOSE through the window procedures
    if u.GetAsyncKeyState(0x51) ~= 0 and not posted then posted = true show("post", u.PostMessageA(hwnd, 0x10, 0, 0)) end
  end
end
function 屏幕关闭() show("close asked") return true end
'''


def test_window_drawing_cursor_and_keys_through_user32_and_opengl32(tmp_path, display):
    game = write_game(tmp_path, {"main.lua": WINDOW, "winlib.lua": WINLIB})
    with start_debug(game) as running:
        window = running.wait_for(r"ready (\d+)").group(1)
        printed = lines(running.editor)
        assert printed[0] == "client 64 48 96 true true 0"
        # GetClipboardData with the clipboard closed: NULL, ERROR_CLIPBOARD_NOT_OPEN
        assert printed[1] == "clip set 1 1 true 1 true 1418"
        assert printed[2] == "clip get 剪贴板 1"
        assert printed[3] == "title 6 新标题"
        assert printed[4] == "pixels 255,0,0 255,0,0 0,0,255 0,0,255"
        name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True, text=True, check=True)
        assert name.stdout.strip() == "新标题"
        clip = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=10)
        assert clip.stdout.decode("utf-8") == "剪贴板"  # the desktop's clipboard, in UTF-8
        xdo.focus(window)
        xdo.move_mouse(window, 30, 20)
        running.wait_for(r"input 30 20 false")
        xdo.key_down("a")
        running.wait_for(r"input 30 20 true")
        xdo.key_up("a")
        xdo.move_mouse(window, 5, 40)
        running.wait_for(r"input 5 40 false")
        xdo.key_tap("q")
        run = running.finish()
    assert run.returncode == 0 and run.editor.endswith(END)
    assert lines(run.editor)[-2:] == ["close asked", "post 1"]


SOUND = r'''
local win = require("winlib")
local k = win.kernel32
local function show(...) print(table.concat({...}, " ")) end
show("open", win.mci('open "音乐\\正弦.WAV" type waveaudio alias bgm'))
show("length", win.mci("status bgm length"))
show("play", win.mci("play bgm"))
k.Sleep(500)
local _, mode = win.mci("status bgm mode")
local _, position = win.mci("status bgm position")
show("playing", mode, tostring(tonumber(position) >= 300 and tonumber(position) < 900))
win.mci("pause bgm")
local _, paused = win.mci("status bgm mode")
show("paused", paused)
k.Sleep(400)
win.mci("resume bgm")
k.Sleep(300)
show("stop", win.mci("stop bgm"), win.mci("close bgm"))
show("bad", win.mci("play nosuch"), win.mci("open nofile.wav alias x"), win.mci("fly bgm"))
k.Sleep(300)
show("playsound", win.winmm.PlaySoundA("音乐\\短.wav", nil, 0x20000))
k.Sleep(200)
'''


def test_mci_commands_and_playsound_play_through_the_sound_module(tmp_path):
    game = write_game(tmp_path, {"main.lua": SOUND, "winlib.lua": WINLIB})
    (game / "音乐").mkdir()
    write_sound(game / "音乐" / "正弦.wav", tone(440, 0.5), 3)
    write_sound(game / "音乐" / "短.wav", tone(1000, 0.25), 0.3)
    out = tmp_path / "out.raw"
    run = run_debug(game, env=disk_audio(out))
    assert run.returncode == 0 and run.editor.endswith(END), run.stderr
    assert lines(run.editor) == ["open 0", "length 0 3000", "play 0", "playing playing true", "paused paused",
                                 "stop 0 0", "bad 263 275 261", "playsound 1"]
    capture = Capture(out)
    segments = capture.segments()
    assert len(segments) == 3, segments
    first, second, third = segments
    assert abs(first.peak - 0.5) < 0.01 and abs(capture.frequency(first.start + 0.05, first.end - 0.05) - 440) < 5
    assert 0.35 < first.length < 0.75
    assert second.start - first.end > 0.25          # paused
    assert 0.2 < second.length < 0.5                # resumed until stop
    assert abs(third.peak - 0.25) < 0.01 and abs(third.length - 0.3) < 0.06   # PlaySoundA waits for the end


QUIT = r'''
local ffi = require("ffi")
ffi.cdef[[void __stdcall PostQuitMessage(int nExitCode);]]
local u = ffi.load("user32")
C_引擎_创建("退出", 30, 64, 48, true, false, true, "", false)
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 3 then print("quitting") u.PostQuitMessage(7) end
end
function 屏幕渲染() end
'''


def test_post_quit_message_ends_the_game_with_its_code(tmp_path, display):
    run = run_debug(write_game(tmp_path, {"main.lua": QUIT}))
    assert run.returncode == 7
    assert "quitting" in run.editor and run.editor.endswith(END)
