"""Files the game writes survive a game that dies or cannot write: pack files
keep their last saved pack until the next save, and every writer that
replaces a file (text, screenshot, image, configuration, pack) writes a new
file beside it and renames it, so a full disk or a size limit leaves the old
file whole and no temporary file behind."""
import os
import signal
import subprocess

from vxgame import VXENGINE, b64, gbk, start_debug, write_game


def trailer(text: str) -> bytes:
    return text.encode().ljust(30, b"\0")


# A saved pack holding a = "xy" and b = "z".
SAVED_PACK = b"xyz" + b"a|0|2*b|2|1" + trailer("3|11|")


def pack_files(folder):
    return sorted(p.name for p in folder.iterdir())


def test_a_pack_keeps_its_last_save_when_the_game_dies_before_saving(tmp_path):
    for ending in ("kill", "exit"):
        folder = tmp_path / ending
        write_game(folder, {"main.lua": f"""
local p = Init_pack()
print(Open_pack(p, "save.pack"))
WriteText_pack(p, "c", string.rep("x", 100000))
print(ReadText_pack(p, "a"), #ReadText_pack(p, "c"))
if "{ending}" == "exit" then os.exit(0) end
print("written")
延时(60000)
"""})
        (folder / "save.pack").write_bytes(SAVED_PACK)
        with start_debug(folder) as game:
            game.wait_for(r"true\s*\r\n\*\s+xy 100000")
            if ending == "kill":
                game.wait_for("written")
                game.signal(signal.SIGKILL)
            game.finish()
        assert (folder / "save.pack").read_bytes() == SAVED_PACK, ending
        assert pack_files(folder) == ["main.lua", "save.pack"], ending


WRITERS = r"""
C_引擎_创建("写", 30, 64, 64, true, true, true, "", false)
local big = string.rep("x", 10000)
local frame = 0
function 屏幕逻辑() end
function 屏幕渲染()
  清屏(0xFF0000FF)
  frame = frame + 1
  if frame == 3 then
    写出文本("text.txt", big)
    C_截图("shot.bmp", 0, 0, 0, 0)
    C_图保存L(C_图创建J(false), "image.bmp")
    写配置项("cfg.ini", "s", "k", big)
    local p = Init_pack()
    Open_pack(p, "save.pack")
    WriteText_pack(p, "c", big)
    Save_pack(p)
    Close_pack(p)
    print("done")
    os.exit(0)
  end
end
"""


def run_under_size_limit(folder, limit):
    return subprocess.run(["prlimit", f"--fsize={limit}", VXENGINE, "1", b64(str(folder / "no-library")),
                           b64(str(folder))], cwd=folder, capture_output=True, timeout=60,
                          env={**os.environ, "VX_NONINTERACTIVE": "1"})


def test_writers_under_a_file_size_limit_keep_the_old_files(tmp_path, display):
    old = {"text.txt": b"old text", "shot.bmp": b"old shot", "image.bmp": b"old image",
           "cfg.ini": b"[s]\r\nk=old\r\n", "save.pack": SAVED_PACK}
    write_game(tmp_path, {"main.lua": WRITERS})
    for name, content in old.items():
        (tmp_path / name).write_bytes(content)
    run = run_under_size_limit(tmp_path, 4096)
    assert run.returncode == 0, run.stderr  # not killed by SIGXFSZ
    assert run.stdout.endswith(gbk("*  done\r\n")), run.stdout
    for name, content in old.items():
        assert (tmp_path / name).read_bytes() == content, name
        # each failed save says so, with the reason
        assert gbk(f">>>[错误] 文件写入失败:{name}<<<") in run.stdout, name
    assert pack_files(tmp_path) == sorted(["main.lua", *old])

    # Without the limit the same writes replace every file.
    run = run_under_size_limit(tmp_path, "unlimited")
    assert run.returncode == 0, run.stderr
    for name, content in old.items():
        assert (tmp_path / name).read_bytes() != content, name
    assert (tmp_path / "text.txt").read_bytes() == b"x" * 10000
    assert pack_files(tmp_path) == sorted(["main.lua", *old])


KILLED_WRITERS = r"""
local big = string.rep("x", 4000000)
local p = Init_pack()
Open_pack(p, "save.pack")
for i = 1, 1000000 do
  写出文本("text.txt", big)
  写配置项("cfg.ini", "s", "k", big)
  WriteText_pack(p, "c", big)
  Save_pack(p)
  if i == 2 then print("writing") end
end
"""


def test_writers_killed_mid_write_leave_no_temporaries(tmp_path):
    write_game(tmp_path, {"main.lua": KILLED_WRITERS})
    (tmp_path / "save.pack").write_bytes(SAVED_PACK)
    for _ in range(3):
        with start_debug(tmp_path) as game:
            game.wait_for("writing")
            game.signal(signal.SIGKILL)
            game.finish()
        assert pack_files(tmp_path) == ["cfg.ini", "main.lua", "save.pack", "text.txt"]
        assert (tmp_path / "text.txt").read_bytes() == b"x" * 4000000


def test_temporaries_of_dead_writers_go_at_the_next_write(tmp_path):
    dead = subprocess.Popen(["true"])
    dead.wait()
    write_game(tmp_path, {"main.lua": '写出文本("text.txt", "new")'})
    stale = tmp_path / f"text.txt.tmp{dead.pid}_1"
    alive = tmp_path / f"text.txt.tmp{os.getpid()}_1"  # a writer still running keeps its own
    stale.write_bytes(b"x" * 1000)
    alive.write_bytes(b"y")
    with start_debug(tmp_path) as game:
        game.finish()
    assert (tmp_path / "text.txt").read_bytes() == b"new"
    assert not stale.exists() and alive.exists()
