"""Messages a newcomer meets: a packaged game's script error on the
terminal, a hint when an error names a global of the standard library
vxlib (and vxtool's warning when a game uses vxlib without it), and no
ALSA chatter where no sound card exists."""
import os
import subprocess
from pathlib import Path

from vxgame import VXENGINE, VXTOOL, run_debug, vxtool, write_game

FRAME_ERROR = """
C_引擎_创建("错误", 30, 64, 64, true, true, true, "", false)
local n = 0
function 屏幕逻辑()
  n = n + 1
  if n == 3 then error("存档损坏") end
end
function 屏幕渲染() end
"""


def test_a_packaged_games_frame_error_reaches_the_terminal(tmp_path, display):
    game = write_game(tmp_path / "game", {"main.lua": FRAME_ERROR})
    vxtool("bundle", game, "-o", tmp_path / "dist" / "game", "--engine", VXENGINE)
    # The error screen waits for the player; a close signal would end it,
    # but the report must already be on the terminal by then.
    env = {**os.environ, "VX_NONINTERACTIVE": "0", "LC_ALL": "C.UTF-8"}
    env.pop("VX_OUTPUT_ENCODING", None)
    proc = subprocess.Popen([tmp_path / "dist" / "game"], stderr=subprocess.PIPE, env=env)
    seen = b""
    while "存档损坏" not in seen.decode("utf-8", "replace"):
        chunk = proc.stderr.read1(4096)
        assert chunk, seen.decode("utf-8", "replace")
        seen += chunk
    proc.terminate()
    rest = proc.communicate(timeout=20)[1]
    assert proc.returncode == 1
    text = (seen + rest).decode("utf-8")  # converted from GBK for the UTF-8 terminal
    assert text.count("存档损坏") == 1
    assert "发现错误:" in text and "main\"]:6: 存档损坏" in text


def test_an_error_about_a_vxlib_global_names_the_library(tmp_path, display):
    write_game(tmp_path, {"main.lua": "print(键.空格)\n"})
    run = run_debug(tmp_path)
    assert run.returncode == 1
    assert "尝试索引全局 '键' (为空值)" in run.editor
    assert "提示: '键' 由引擎的标准支持库 vxlib 定义: 运行和打包时加上 --lib build/src/vxlib" in run.editor


def test_vxtool_warns_when_a_game_uses_vxlib_without_it(tmp_path):
    game = write_game(tmp_path / "game", {"main.lua": "local 画图 = 1\n画线(0, 0, 1, 1)\nif 键.空格 then end\n"
                                                      "function 退出() end\n退出()\n"})
    vxlib = Path(VXENGINE).resolve().parent / "vxlib"
    run = vxtool("bundle", game, "-o", tmp_path / "dist" / "game", "--engine", VXENGINE, "--no-assets")
    warning = run.stderr.decode()
    # 键 and 画线 are used; 画图 is a local name, 退出 the game defines itself.
    assert f"the game uses 键, 画线 of the standard library vxlib, which is not given; add --lib {vxlib}" \
        in warning, warning
    run = vxtool("bundle", game, "-o", tmp_path / "dist" / "game", "--engine", VXENGINE, "--no-assets",
                 "--lib", vxlib)
    assert "warning" not in run.stderr.decode()


def test_no_alsa_lines_where_no_sound_card_exists(tmp_path):
    write_game(tmp_path, {"main.lua": "print(BASS_Init())\n"})
    run = run_debug(tmp_path, env={"SDL_AUDIODRIVER": "alsa"})
    assert run.returncode == 0
    assert "ALSA lib" not in run.stderr, run.stderr
