"""Single-instance games: a named mutex made through kernel32 is seen by a
second engine of the same user, which gets ERROR_ALREADY_EXISTS and cannot
take it; when the first engine is killed the mutex comes free, abandoned as
Windows reports it. The message text of the error and console output come
along the way."""
import signal

from vxgame import start_debug, write_game

SINGLE = r'''
local ffi = require("ffi")
ffi.cdef[[
void* __stdcall CreateMutexA(void*, int, const char*);
unsigned long __stdcall WaitForSingleObject(void*, unsigned long);
unsigned long __stdcall GetLastError(void);
unsigned long __stdcall FormatMessageA(unsigned long, const void*, unsigned long, unsigned long, char*, unsigned long, void*);
void* __stdcall GetStdHandle(unsigned long);
int __stdcall WriteConsoleA(void*, const void*, unsigned long, unsigned long*, void*);
]]
local k = ffi.load("kernel32")
local mutex = k.CreateMutexA(nil, 1, "Global\\vx-single-instance-test")
local err = k.GetLastError()
local text = ffi.new("char[256]")
k.FormatMessageA(0x1000 + 0x200 + 0xFF, nil, err, 0, text, 256, nil)
print("mutex", err, ffi.string(text))
print("wait", k.WaitForSingleObject(mutex, 50))
local line = "控制台输出\n"
k.WriteConsoleA(k.GetStdHandle(-11), line, #line, nil, nil)
C_引擎_创建("单例", 30, 160, 120, true, false, true, "", false)
local took = false
function 屏幕逻辑()
  if not took and io.open("take") then
    took = true
    print("took", k.WaitForSingleObject(mutex, 5000))
  end
end
function 屏幕渲染() end
'''


def test_second_engine_sees_the_first_and_a_killed_owner_leaves_it_abandoned(tmp_path, display):
    game = write_game(tmp_path, {"main.lua": SINGLE})
    env = {"XDG_DATA_HOME": str(tmp_path / "data")}
    with start_debug(game, env=env) as first:
        first.wait_for(r"wait \d+")
        assert "mutex 0 The operation completed successfully." in first.editor
        assert "wait 0" in first.editor  # the owner takes it again at once
        with start_debug(game, env=env) as second:
            second.wait_for(r"wait \d+")
            assert "mutex 183 Cannot create a file when that file already exists." in second.editor
            assert "wait 258" in second.editor  # WAIT_TIMEOUT: the first engine owns it
            first.signal(signal.SIGKILL)
            first.finish(timeout=20)
            (tmp_path / "take").write_text("")
            second.wait_for(r"took \d+")
            assert "took 128" in second.editor  # WAIT_ABANDONED: the second engine owns it now
            second.signal(signal.SIGKILL)
            out = second.finish(timeout=20)
    assert "控制台输出" in out.stdout
