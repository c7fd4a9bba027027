"""Errors that name their cause: a frame error reaches the player whether or
not the game defines "子文本替换", a missing frame function is named, and the
exit status tells a script error (1) from a normal end (0) in debug mode,
packaged mode and `vxtool run`."""
import pytest

from vxgame import VXTOOL, RunningGame, run_debug, run_packaged, start_packaged, vxtool, write_game

END = "被调试VX程序运行完毕"

WINDOW = 'C_引擎_创建("错误", 60, 64, 64, true, true, true, "", false)\n'
FRAME_ERROR = WINDOW + (
    'local 帧 = 0\n'
    'function 屏幕逻辑()\n'
    '  帧 = 帧 + 1\n'
    '  if 帧 == 3 then error("第三帧坏了") end\n'
    'end\n'
    'function 屏幕渲染() end\n')


def test_frame_error_without_the_replace_function_shows_the_error(tmp_path, display):
    write_game(tmp_path, {"main.lua": FRAME_ERROR})
    run = run_debug(tmp_path)
    assert run.returncode == 1
    report = (tmp_path / "error.txt").read_bytes().decode("gbk")
    assert report.startswith('[string "xpcall"]:4: main.lua:5: 第三帧坏了\r\nstack traceback:\r\n'), report
    assert "\n" not in report.replace("\r\n", "")  # every line feed became CR LF
    assert "子文本替换" not in report
    assert run.editor == report + END


def test_frame_error_goes_through_the_games_replace_function(tmp_path, display):
    write_game(tmp_path, {"main.lua": (
        'function 子文本替换(s, a, b) return "经替换:" .. (string.gsub(s, a, "<" .. #b .. ">")) end\n'
        + FRAME_ERROR)})
    run = run_debug(tmp_path)
    assert run.returncode == 1
    report = (tmp_path / "error.txt").read_bytes().decode("gbk")
    assert report.startswith('[string "xpcall"]:4: 经替换:main.lua:6: 第三帧坏了<2>stack traceback:<2>'), report


@pytest.mark.parametrize("missing", ["屏幕逻辑", "屏幕渲染"])
def test_a_missing_frame_function_is_named(tmp_path, display, missing):
    functions = {"屏幕逻辑": "function 屏幕逻辑() end\n", "屏幕渲染": "function 屏幕渲染() end\n"}
    del functions[missing]
    write_game(tmp_path, {"main.lua": WINDOW + "".join(functions.values())})
    run = run_debug(tmp_path)
    assert run.returncode == 1
    assert (tmp_path / "error.txt").read_bytes().decode("gbk") == (
        f"游戏没有定义函数 {missing}：请在脚本中定义 function {missing}() ... end，引擎每帧调用它\r\n")


CLOSES = WINDOW + (
    'function 屏幕逻辑() if not 说过 then 说过 = true print("运行中") io.flush() end end\n'
    'function 屏幕渲染() end\n')

# main.lua of each case and the exit status it must end with.
EXIT_CASES = {
    "syntax error": ("x = = 1\n", 1),
    "error in main": ('print("before")\nlocal t = nil\nt.x = 1\n', 1),
    "frame error": (FRAME_ERROR, 1),
    "normal end without a window": ('print("only a script")\n', 0),
}


@pytest.mark.parametrize("case", EXIT_CASES)
def test_exit_status_in_debug_and_packaged_mode_and_vxtool_run(tmp_path, display, case):
    source, status = EXIT_CASES[case]
    game = write_game(tmp_path / "game", {"main.lua": source})
    run = run_debug(game)
    assert run.returncode == status, run.editor
    assert run.editor.endswith(END)

    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)
    assert run_packaged(exe).returncode == status

    tool = vxtool("run", game, check=False)
    assert tool.returncode == status
    assert tool.stdout.decode().endswith(END + "\n")


def test_a_closed_window_ends_with_status_0(tmp_path, display):
    import signal
    game = write_game(tmp_path, {"main.lua": CLOSES})
    with RunningGame(game) as running:
        running.wait_for("运行中")
        running.signal(signal.SIGTERM)
        assert running.finish().returncode == 0
    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe)
    with start_packaged(exe) as running:
        running.wait_for("运行中")
        running.signal(signal.SIGTERM)
        assert running.finish().returncode == 0
    with RunningGame(game, command=[VXTOOL, "run", game], encoding="utf-8") as running:
        running.wait_for("运行中")
        running.signal(signal.SIGTERM)
        assert running.finish().returncode == 0


def test_an_error_in_a_library_main_chunk_ends_with_status_1(tmp_path):
    lib = write_game(tmp_path / "库", {"Lib_Main_.lua": 'error("库坏了")\n'})
    game = write_game(tmp_path / "game", {"main.lua": 'print("main ran")\n'})
    exe = tmp_path / "dist" / "game"
    vxtool("bundle", game, "-o", exe, "--lib", lib)
    run = run_packaged(exe)
    assert run.returncode == 1
    assert "库坏了" in (exe.parent / "error.txt").read_bytes().decode("gbk")
