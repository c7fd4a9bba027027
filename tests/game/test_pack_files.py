"""Pack files written and read by games through the pack script functions,
and by vxtool."""
from vxgame import run_debug, vxtool, write_game

END = "被调试VX程序运行完毕"


def test_game_writes_the_documented_pack_and_reads_it_back(tmp_path):
    write_game(tmp_path, {"main.lua": """
local h = Init_pack()
Create_pack(h, "存档.dat")
WriteText_pack(h, "a", "xy")
WriteText_pack(h, "b", "z")
WriteText_pack(h, "a", "ignored")
Save_pack(h)
Close_pack(h)
local empty = Init_pack()
Create_pack(empty, "空.dat")
Save_pack(empty)
Close_pack(empty)
print(h, empty, Open_pack(h, "存档.dat"), ReadText_pack(h, "a"), ReadText_pack(h, "b"), ReadText_pack(h, "c"))
print(ThereExist_pack(h, "b"), ThereExist_pack(h, "B"), Open_pack(empty, "空.dat"), Open_pack(empty, "没有.dat"))
"""})
    run = run_debug(tmp_path)
    assert run.returncode == 0
    assert run.editor.split("\r\n")[0].split() == ["*", "1", "2", "true", "xy", "z", "nil"]
    assert run.editor.split("\r\n")[1].split() == ["*", "true", "false", "true", "false"]
    assert (tmp_path / "存档.dat").read_bytes() == b"xyza|0|2*b|2|1" + b"3|11|" + b"\0" * 25
    assert (tmp_path / "空.dat").read_bytes() == b"0|0|" + b"\0" * 26
    listing = vxtool("list", tmp_path / "存档.dat").stdout.decode()
    assert listing.split() == ["pack", "file:", "2", "entries", "a", "2", "b", "1"]


def test_password_entries_between_vxtool_and_games(tmp_path):
    (tmp_path / "values.txt").write_text("名字=张三\n分数=99\n# comment\n长文=" + "很长" * 200 + "\n")
    vxtool("pack", tmp_path / "values.txt", "-o", tmp_path / "data.pak",
           "--password", "分数=钥匙", "--packed", "长文")
    write_game(tmp_path, {"main.lua": """
local h = Init_pack()
print(Open_pack(h, "data.pak"), ReadText_pack(h, "名字"), ReadText_pack_p(h, "分数", "钥匙"), ThereExist_pack(h, "长文"))
local w = Init_pack()
Create_pack(w, "secret.dat")
WriteText_pack_p(w, "k", "口令", "秘密")
WriteText_pack(w, "k", "plain")
Save_pack(w)
WriteText_pack(w, "later", "v")
Save_pack(w)
Close_pack(w)
Open_pack(w, "secret.dat")
print(ReadText_pack_p(w, "k", "口令"), ReadText_pack(w, "k") ~= "秘密", ReadText_pack(w, "later"))
"""})
    run = run_debug(tmp_path)
    assert run.editor.split("\r\n")[0].split() == ["*", "true", "张三", "99", "true"]
    assert run.editor.split("\r\n")[1].split() == ["*", "秘密", "true", "v"]
    assert run.editor.endswith(END)
    out = tmp_path / "out"
    vxtool("extract", tmp_path / "secret.dat", "-o", out, "--password", "k=口令")
    assert (out / "k").read_bytes() == "秘密".encode("gbk")
    vxtool("extract", tmp_path / "data.pak", "-o", out)
    assert (out / "长文").read_bytes() == ("很长" * 200).encode("gbk")  # packed entries come out unpacked
