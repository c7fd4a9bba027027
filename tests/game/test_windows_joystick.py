"""winmm's joystick functions on a joystick the system reports: a virtual
game controller that the test run attaches, read by a game through ffi."""
import re

from vxgame import ready_game

JOYSTICK = r'''
local ffi = require("ffi")
ffi.cdef[[
typedef struct { unsigned long dwSize, dwFlags, dwXpos, dwYpos, dwZpos, dwRpos, dwUpos, dwVpos,
                 dwButtons, dwButtonNumber, dwPOV, dwReserved1, dwReserved2; } JOYINFOEX;
typedef struct { unsigned int wXpos, wYpos, wZpos, wButtons; } JOYINFO;
unsigned int __stdcall joyGetNumDevs(void);
unsigned int __stdcall joyGetPos(unsigned int, JOYINFO*);
unsigned int __stdcall joyGetPosEx(unsigned int, JOYINFOEX*);
]]
local w = ffi.load("winmm")
C_引擎_创建("手柄", 30, 160, 120, true, false, true, "", false)
local info = ffi.new("JOYINFO")
local ex = ffi.new("JOYINFOEX")
ex.dwSize = ffi.sizeof(ex)
ex.dwFlags = 0xFF
print("devs", w.joyGetNumDevs())
print("pos", w.joyGetPos(0, info), info.wXpos, info.wYpos, info.wButtons)
print("posex", w.joyGetPosEx(0, ex), ex.dwXpos, ex.dwYpos, ex.dwButtons, ex.dwButtonNumber, ex.dwPOV)
print("second", w.joyGetPos(1, info))
print("ready", C_取窗口句柄())
function 屏幕逻辑() end
function 屏幕渲染() end
'''


def test_a_connected_controller_reads_through_winmm(tmp_path, display):
    env = {"VX_TEST_VIRTUAL_JOYSTICK": "-32768,16384,5,2"}  # left, a little down, buttons 1 and 3, hat right
    with ready_game(tmp_path, JOYSTICK, env=env) as running:
        lines = [" ".join(line[2:].split()) for line in running.editor.split("\r\n") if line.startswith("*")]
        assert lines[:4] == ["devs 16", "pos 0 0 49152 5", "posex 0 0 49152 5 2 9000", "second 167"], lines


def test_without_a_joystick_every_id_reads_unplugged(tmp_path, display):
    with ready_game(tmp_path, JOYSTICK) as running:
        assert re.search(r"pos 167 .*\n.*posex 167", running.editor), running.editor
