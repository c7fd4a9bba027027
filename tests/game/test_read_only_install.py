"""A game installed where the player cannot write (a folder owned by
another user, as under /usr) still saves: INI settings, files the script
writes with io.open and screenshots go to $XDG_DATA_HOME/<game>, and the
next start reads them from there; a shipped file the game updates keeps its
other content. The game runs as the user "nobody", so the folder is really
read-only (the tests run as root, whom permissions do not stop)."""
import os
import shutil
import subprocess
import tempfile
from pathlib import Path

import pytest

from vxgame import RAW_GBK_OUTPUT, VXENGINE, vxtool, write_game

GAME = """
local 次数 = tonumber(读配置项("设置.ini", "游戏", "次数", "0")) + 1
写配置项("设置.ini", "游戏", "次数", tostring(次数))
local 旧 = io.open("存档/进度.txt", "r")
print("进度", 旧 and 旧:read("*a") or "无", "语言", 读配置项("设置.ini", "游戏", "语言", "无"))
if 旧 then 旧:close() end
local f = io.open("存档/进度.txt", "w")
f:write("第" .. 次数 .. "次")
f:close()
C_引擎_创建("只读", 30, 32, 32, true, true, true, "", false)
C_截图("截图.bmp", 0, 0, 0, 0)
os.exit(0)
"""


@pytest.fixture
def shared_tmp():
    """A folder outside root's private temporary folder, open to "nobody"."""
    folder = Path(tempfile.mkdtemp(dir="/tmp"))
    folder.chmod(0o755)
    yield folder
    shutil.rmtree(folder)


def run_as_nobody(executable: Path, data_home: Path):
    env = {**os.environ, **RAW_GBK_OUTPUT, "VX_NONINTERACTIVE": "1", "XDG_DATA_HOME": str(data_home),
           "HOME": "/nonexistent"}
    return subprocess.run(["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", str(executable)],
                          capture_output=True, env=env, timeout=60, cwd="/")


def test_a_read_only_game_saves_in_the_per_user_folder(shared_tmp, display):
    game = write_game(shared_tmp / "source", {"main.lua": GAME})
    install = shared_tmp / "usr" / "games" / "只读游戏"
    vxtool("bundle", game, "-o", install / "mygame", "--engine", VXENGINE, "--no-assets")
    write_game(install, {"设置.ini": "[游戏]\n语言=中文\n"})
    for path in [install, *install.rglob("*")]:
        path.chmod(0o755 if path.is_dir() or path.name == "mygame" else 0o644)
    data_home = shared_tmp / "data"
    data_home.mkdir(mode=0o777)
    data_home.chmod(0o777)
    shipped = sorted(p.name for p in install.rglob("*"))

    first = run_as_nobody(install / "mygame", data_home)
    assert first.returncode == 0, first.stderr.decode()
    assert first.stdout.decode("gbk") == "进度\t无\t语言\t中文\n"
    second = run_as_nobody(install / "mygame", data_home)
    assert second.returncode == 0, second.stderr.decode()
    assert second.stdout.decode("gbk") == "进度\t第1次\t语言\t中文\n"

    saves = data_home / "mygame"
    assert (saves / "存档" / "进度.txt").read_bytes().decode("gbk") == "第2次"
    settings = (saves / "设置.ini").read_bytes().decode("gbk")
    assert "次数=2" in settings and "语言=中文" in settings  # the shipped content kept
    assert (saves / "截图.bmp").read_bytes()[:2] == b"BM"
    assert sorted(p.name for p in install.rglob("*")) == shipped  # nothing written beside the game
    assert (install / "设置.ini").read_bytes().decode("gbk") == "[游戏]\n语言=中文\n"
