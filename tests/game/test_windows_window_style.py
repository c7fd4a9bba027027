"""The game window driven through user32 the way window helpers of Windows
games drive it: styles that take the frame away and give it back, a
see-through layered window, always on top, a request for attention, and
the frame the window system then shows."""
import re
import subprocess

from vxgame import ready_game

STYLE = r'''
local ffi = require("ffi")
ffi.cdef[[
typedef struct { unsigned int cbSize; void* hwnd; unsigned long dwFlags; unsigned int uCount; unsigned long dwTimeout; } FLASHWINFO;
long __stdcall GetWindowLongA(void*, int);
long __stdcall SetWindowLongA(void*, int, long);
int __stdcall SetLayeredWindowAttributes(void*, unsigned long, unsigned char, unsigned long);
int __stdcall FlashWindowEx(const FLASHWINFO*);
]]
local u = ffi.load("user32")
local GWL_STYLE, GWL_EXSTYLE = -16, -20
local WS_POPUP, WS_VISIBLE, WS_OVERLAPPEDWINDOW = 0x80000000, 0x10000000, 0x00CF0000
local WS_EX_TOPMOST, WS_EX_LAYERED = 0x8, 0x80000
C_引擎_创建("窗口", 30, 200, 150, true, false, true, "", false)
local hwnd = ffi.cast("void*", C_取窗口句柄())
local n, stage = 0, 0
local function hex(v) return string.format("%08x", bit.tobit(v) % 2^32) end
function 屏幕逻辑() n = n + 1 end
function 屏幕渲染()
  if n == 3 and stage == 0 then
    stage = 1
    print("ready", C_取窗口句柄())
  elseif stage == 1 and io.open("popup") then
    stage = 2
    print("before", hex(u.GetWindowLongA(hwnd, GWL_STYLE)))
    u.SetWindowLongA(hwnd, GWL_STYLE, bit.tobit(WS_POPUP + WS_VISIBLE))
    u.SetWindowLongA(hwnd, GWL_EXSTYLE, WS_EX_LAYERED)
    print("alpha", u.SetLayeredWindowAttributes(hwnd, 0, 128, 2))
    local info = ffi.new("FLASHWINFO", ffi.sizeof("FLASHWINFO"), hwnd, 3, 0, 0)
    u.FlashWindowEx(info)
    print("popup", hex(u.GetWindowLongA(hwnd, GWL_STYLE)), hex(u.GetWindowLongA(hwnd, GWL_EXSTYLE)))
  elseif stage == 2 and io.open("framed") then
    stage = 3
    u.SetWindowLongA(hwnd, GWL_STYLE, bit.tobit(WS_OVERLAPPEDWINDOW + WS_VISIBLE))
    u.SetWindowLongA(hwnd, GWL_EXSTYLE, WS_EX_TOPMOST)
    print("framed", hex(u.GetWindowLongA(hwnd, GWL_STYLE)), hex(u.GetWindowLongA(hwnd, GWL_EXSTYLE)))
  end
end
'''


def lines(editor):
    return [" ".join(line[2:].split()) for line in editor.split("\r\n") if line.startswith("*")]


def xprop(window, *names):
    return subprocess.run(["xprop", "-id", window, *names], capture_output=True, text=True, check=True).stdout


def test_styles_change_the_frame_opacity_and_stacking_of_the_window(tmp_path, display):
    with ready_game(tmp_path, STYLE) as running:
        # Window managers name the frame hints' atom; a bare X server has none
        # until a client does. Naming it on the window, as a decorated window
        # carries it, keeps it while the engine is connected.
        subprocess.run(["xprop", "-id", running.window, "-f", "_MOTIF_WM_HINTS", "32c", "-set", "_MOTIF_WM_HINTS",
                        "2,0,1,0,0"], check=True)
        (tmp_path / "popup").write_text("")
        running.wait_for(r"popup \w+ \w+")
        # caption, not resizable: WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN
        assert lines(running.editor)[1:4] == ["before 16ca0000", "alpha 1", "popup 90000000 00080000"]
        props = xprop(running.window, "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_OPACITY", "WM_NORMAL_HINTS")
        assert "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x0, 0x0, 0x0" in props  # no decorations
        opacity = re.search(r"_NET_WM_WINDOW_OPACITY\(CARDINAL\) = (\d+)", props)
        assert opacity and abs(int(opacity.group(1)) / 0xFFFFFFFF - 128 / 255) < 0.001, props
        assert "maximum size: 200 by 150" in props  # fixed size

        (tmp_path / "framed").write_text("")
        running.wait_for(r"framed \w+ \w+")
        # WS_OVERLAPPEDWINDOW | WS_VISIBLE read back; WS_EX_TOPMOST | WS_EX_WINDOWEDGE
        assert lines(running.editor)[-1] == "framed 10cf0000 00000108"
        props = xprop(running.window, "_MOTIF_WM_HINTS", "_NET_WM_WINDOW_OPACITY", "WM_NORMAL_HINTS")
        assert "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x0, 0x1, 0x0, 0x0" in props  # decorated again
        assert "_NET_WM_WINDOW_OPACITY:  not found" in props  # opaque
        assert "maximum size: 200 by 150" not in props  # resizable
