"""Input a game sends itself through user32 (keybd_event, mouse_event,
SendInput) reaches it as the player's own does: per-frame presses and
releases, the live key state, mouse buttons, the wheel and the pointer."""
from vxgame import ready_game

SEND = r'''
local ffi = require("ffi")
ffi.cdef[[
typedef struct { long x, y; } POINT;
typedef struct { long dx, dy; unsigned long mouseData, dwFlags, time; uintptr_t dwExtraInfo; } MOUSEINPUT;
typedef struct { unsigned short wVk, wScan; unsigned long dwFlags, time; uintptr_t dwExtraInfo; } KEYBDINPUT;
typedef struct { unsigned long type; union { MOUSEINPUT mi; KEYBDINPUT ki; }; } INPUT;
void __stdcall keybd_event(unsigned char, unsigned char, unsigned long, uintptr_t);
void __stdcall mouse_event(unsigned long, unsigned long, unsigned long, unsigned long, uintptr_t);
unsigned int __stdcall SendInput(unsigned int, INPUT*, int);
short __stdcall GetAsyncKeyState(int);
int __stdcall ClientToScreen(void*, POINT*);
]]
local u = ffi.load("user32")
C_引擎_创建("输入", 20, 320, 240, true, true, true, "", false)
local hwnd = ffi.cast("void*", C_取窗口句柄())
local n, sent = 0, ""
function 屏幕逻辑()
  n = n + 1
  local s = ""
  for k = 1, 255 do
    if C_取按键按下(k) then s = s .. " d" .. k end
    if C_取按键弹起(k) then s = s .. " u" .. k end
  end
  if C_取滚轮事件() ~= 0 then s = s .. " w" .. C_取滚轮事件() end
  if C_取按键事件(0x42) then s = s .. " held66" end
  if bit.band(u.GetAsyncKeyState(0x42), 0x8000) ~= 0 then s = s .. " async66" end
  if s ~= "" then print("frame", n, s) end
  if n == 3 then
    u.keybd_event(0x42, 0, 0, 0)
  elseif n == 6 then
    u.keybd_event(0x42, 0, 2, 0)  -- KEYEVENTF_KEYUP
  elseif n == 9 then
    local p = ffi.new("POINT", 100, 70)
    u.ClientToScreen(hwnd, p)
    local inputs = ffi.new("INPUT[4]")
    inputs[0].type = 0
    inputs[0].mi.dx, inputs[0].mi.dy = math.ceil(p.x * 65536 / 1024), math.ceil(p.y * 65536 / 768)
    inputs[0].mi.dwFlags = 0x8001  -- MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE
    inputs[1].type, inputs[1].mi.dwFlags = 0, 0x2   -- left button down
    inputs[2].type, inputs[2].mi.dwFlags = 0, 0x4   -- ... and up
    inputs[3].type, inputs[3].mi.dwFlags, inputs[3].mi.mouseData = 0, 0x800, 120  -- the wheel, one step away
    -- printing lets the engine take window messages at once; the result waits
    sent = u.SendInput(4, inputs, ffi.sizeof("INPUT")) .. " " .. u.SendInput(1, inputs, 20)
  elseif n == 12 then
    u.mouse_event(0x1, 15, -10, 0, 0)  -- a move in pixels from where the pointer is
  elseif n == 15 then
    print("sent", sent)
    print("cursor", C_取鼠标坐标())
    print("ready", C_取窗口句柄())
  end
end
function 屏幕渲染() end
'''


def reports(editor):
    return [line.split()[2:] for line in editor.splitlines() if line.startswith("*  frame ")]


def test_sent_keys_buttons_and_wheel_reach_the_game_as_the_players_do(tmp_path, display):
    with ready_game(tmp_path, SEND) as running:
        frames = {int(r[0]): r[1:] for r in reports(running.editor)}
        # the key goes down in the frame after it was sent, is held and
        # reads as held by GetAsyncKeyState until it is let go
        assert frames[4] == ["d66", "held66", "async66"], frames
        assert frames[5] == ["held66", "async66"], frames
        assert frames[7] == ["u66"], frames
        assert "sent 4 0" in running.editor  # a wrong INPUT size sends nothing
        clicked = [f for f in frames.values() if "d1" in f]
        assert clicked == [["d1", "u1", "w120"]], frames
        assert "cursor 115 60" in " ".join(running.editor.split())
