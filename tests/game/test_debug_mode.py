"""Debug mode: the editor's three command-line items, main.lua from the
working directory, output and error reports on the editor channel."""
from vxgame import run_debug, vxtool, write_game

END = "被调试VX程序运行完毕"


def test_print_formats_and_end_text(tmp_path):
    write_game(tmp_path, {"main.lua": 'print("a", 1, true)\nprint()\nprint(nil)\nprint({})\n调试输出("中文", false)\n'})
    run = run_debug(tmp_path)
    assert run.returncode == 0
    assert run.editor == ("*  a 1 true \r\n* \r\n*  nil \r\n*  table \r\n*  中文 false \r\n" + END)


def test_error_in_main_is_reported_once_then_end_text(tmp_path):
    write_game(tmp_path, {"main.lua": "local x = nil\nx.y = 1\n"})
    run = run_debug(tmp_path)
    assert run.returncode == 1
    assert run.editor.count("main.lua:2:") == 1
    assert run.editor.endswith(END)
    error_txt = (tmp_path / "error.txt").read_bytes().decode("gbk")
    assert error_txt.startswith("main.lua:2:") and error_txt.endswith("\r\n")
    assert run.editor == error_txt + END
    assert "发现错误:" in run.stderr  # the first report is a message box


def test_missing_main_and_error_value_that_is_a_table(tmp_path):
    run = run_debug(tmp_path)
    assert run.returncode == 1
    assert "main.lua" in run.editor and run.editor.endswith(END)

    write_game(tmp_path, {"main.lua": "error({})"})
    (tmp_path / "error.txt").unlink()
    run = run_debug(tmp_path)
    assert run.editor == END
    assert run.returncode == 0  # nothing was reported
    assert not (tmp_path / "error.txt").exists()


def test_non_numeric_handle_sends_output_nowhere(tmp_path):
    write_game(tmp_path, {"main.lua": 'print("x")\nio.write("ran")\n'})
    run = run_debug(tmp_path, handle="abc")
    assert run.returncode == 0 and run.editor == "" and run.stdout == "ran"


def test_two_and_four_items_start_packaged_mode(tmp_path):
    write_game(tmp_path, {"main.lua": 'print("debug")'})
    for items in (["1", "2"], ["1", "2", "3", "4"]):
        run = run_debug(tmp_path, args=items)
        assert run.returncode == 0
        assert run.editor == ""
        assert "未发现可执行代码!" in run.stderr


def test_library_file_is_loaded_and_deleted(tmp_path):
    lib = write_game(tmp_path / "libs" / "工具库", {
        "Lib_Main_.lua": 'Libdofile("助手")\nprint("lib main", 助手值)\n',
        "助手.lua": "助手值 = 42\n",
    })
    game = write_game(tmp_path / "game", {"main.lua": 'print("main", 助手值)\nLibdofile("助手")\n'})
    libfile = tmp_path / "lib.tmp"
    vxtool("libfile", "--lib", lib, "-o", libfile)
    run = run_debug(game, library_file=str(libfile))
    assert run.editor == "*  lib main 42\r\n*  main 42\r\n" + END
    assert not libfile.exists()


def test_file_chunks_are_named_by_their_gbk_path(tmp_path):
    write_game(tmp_path, {"main.lua": '执行脚本文件("脚本.lua")\n坏()\n', "脚本.lua": 'function 坏() error("x") end\n'})
    run = run_debug(tmp_path)
    assert run.editor.startswith("脚本.lua:1: x")


def test_vxtool_run_passes_a_close_signal_to_the_game(tmp_path, display):
    import signal
    from vxgame import VXTOOL, RunningGame
    game = write_game(tmp_path, {"main.lua": (
        'C_引擎_创建("关闭", 30, 64, 64, true, true, true, "", false)\n'
        'function 屏幕逻辑() if not 说过 then 说过 = true print("运行中") end end\n'
        'function 屏幕渲染() end\n'
        'function 屏幕关闭() print("关闭") return true end\n')})
    with RunningGame(game, command=[VXTOOL, "run", game], encoding="utf-8") as running:
        running.wait_for("运行中")
        running.signal(signal.SIGTERM)
        run = running.finish()
    assert run.returncode == 0
    assert run.editor.endswith("*  关闭\r\n" + END + "\n")
