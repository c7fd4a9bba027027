"""A game that hangs or loses its display still closes.

A script function that never returns (an endless loop, compiled by LuaJIT or
interpreted) ends on SIGINT or SIGTERM within seconds, with a message naming
the function (and the line, when the interpreter runs it) and the signal's
exit status; a frame that is merely slow still gets the close query. A
signal while the close query's message box is open ends the game. A lost X
server ends the engine promptly."""
import os
import signal
import subprocess
import time

import pytest

from vxgame import start_debug, write_game

STUCK = """
C_引擎_创建("卡住", 30, 64, 64, true, true, true, "", false)
local n = 0
local function 空转() local t = 0 while true do {loop} end end
function 屏幕关闭() print("asked") return true end
function 屏幕逻辑()
  n = n + 1
  if n == 3 then print("looping") {logic} end
end
function 屏幕渲染()
  if n == 3 then {render} end
end
"""

# (the script function that loops, the loop's body, whether the interpreter
# runs it (a call into C keeps LuaJIT from compiling the loop), the signal)
CASES = {
    "compiled loop in logic, SIGINT": ("屏幕逻辑", "t = t + 1", False, signal.SIGINT),
    "interpreted loop in render, SIGTERM": ("屏幕渲染", "t = t + os.clock()", True, signal.SIGTERM),
}


@pytest.mark.parametrize("case", CASES, ids=list(CASES))
def test_a_script_function_that_never_returns_ends_on_a_signal(tmp_path, display, case):
    where, body, interpreted, number = CASES[case]
    source = STUCK.replace("{loop}", body)
    source = source.replace("{logic}", "空转()" if where == "屏幕逻辑" else "")
    source = source.replace("{render}", "空转()" if where == "屏幕渲染" else "")
    write_game(tmp_path, {"main.lua": source})
    with start_debug(tmp_path) as game:
        game.wait_for("looping")
        time.sleep(0.2)  # let the loop start (its own state, not a wait for the engine)
        sent = time.monotonic()
        game.signal(number)
        run = game.finish(timeout=15)
        took = time.monotonic() - sent
    assert run.returncode == -number, run.stderr
    assert took < 5, took
    assert "asked" not in run.editor
    message = f"游戏卡在脚本函数 {where} 中"
    assert message in run.stderr
    assert signal.Signals(number).name in run.stderr
    if interpreted:
        assert "（main.lua:4）" in run.stderr, run.stderr
    report = (tmp_path / "error.txt").read_bytes().decode("gbk")
    assert message in report


def test_a_slow_frame_still_gets_the_close_query(tmp_path, display):
    # One frame takes 1.5 s; the signal sent during it reaches the
    # game's close query when the frame ends.
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("慢", 30, 64, 64, true, true, true, "", false)
local n = 0
function 屏幕关闭() print("asked") return true end
function 屏幕逻辑()
  n = n + 1
  if n == 3 then
    print("slow frame")
    延时(1500)
  end
end
function 屏幕渲染() end
"""})
    with start_debug(tmp_path) as game:
        game.wait_for("slow frame")
        game.signal(signal.SIGINT)
        run = game.finish(timeout=20)
    assert run.returncode == 0, run.stderr
    assert "asked" in run.editor
    assert "卡在" not in run.stderr


def test_a_lost_display_ends_the_engine(tmp_path):
    # Its own X server, which the test then kills.
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "640x480x24",
                               "-nolisten", "tcp"], pass_fds=[write_fd],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        number = f.readline().strip()
    write_game(tmp_path, {"main.lua": """
C_引擎_创建("断开", 30, 64, 64, true, true, true, "", false)
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 3 then print("ready") end
end
function 屏幕渲染() end
"""})
    try:
        with start_debug(tmp_path, env={"DISPLAY": ":" + number}) as game:
            game.wait_for("ready")
            server.kill()
            server.wait()
            lost = time.monotonic()
            run = game.finish(timeout=15)
            took = time.monotonic() - lost
    finally:
        if server.poll() is None:
            server.kill()
            server.wait()
    assert took < 5, took
    assert run.returncode == 1
    assert "与显示服务器的连接断开了" in run.stderr
