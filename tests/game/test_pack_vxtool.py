"""vxtool's pack, animation-pack and map writers against its own list and
extract: what extract writes is what the writers read back."""
from pack_fixtures import bmp, png
from vxgame import vxtool


def test_animation_pack_and_map_round_trip_through_extract(tmp_path):
    frames = tmp_path / "frames"
    frames.mkdir()
    (frames / "a.png").write_bytes(png(3, 3, (1, 2, 3)))
    (frames / "b.bmp").write_bytes(bmp(1, 1, (9, 9, 9)))
    (tmp_path / "v.txt").write_text("5 -6\n")
    vxtool("vxpak", frames, "-o", tmp_path / "a.pak", "--values", tmp_path / "v.txt", "--password", "pw")
    listing = vxtool("list", tmp_path / "a.pak").stdout.decode()
    assert listing.startswith("animation pack: 2 images, password protected")
    vxtool("extract", tmp_path / "a.pak", "-o", tmp_path / "x")
    assert (tmp_path / "x" / "0001.png").read_bytes() == (frames / "a.png").read_bytes()
    assert (tmp_path / "x" / "values.txt").read_text() == "5 -6\n0 0\n"
    vxtool("vxpak", tmp_path / "x", "-o", tmp_path / "b.pak", "--values", tmp_path / "x" / "values.txt", "--password", "pw")
    assert (tmp_path / "b.pak").read_bytes() == (tmp_path / "a.pak").read_bytes()

    (tmp_path / "layers.txt").write_text("layers 4\nlayer\n1 2 3 wh\nlayer\n")
    vxtool("map", frames, tmp_path / "layers.txt", "-o", tmp_path / "m.map")
    assert "map: 2 materials, layer count 4" in vxtool("list", tmp_path / "m.map").stdout.decode()
    vxtool("extract", tmp_path / "m.map", "-o", tmp_path / "y")
    assert (tmp_path / "y" / "layers.txt").read_text() == "layers 4\nlayer\n1 2 3 wh\nlayer\n"
    assert sorted(p.name for p in (tmp_path / "y" / "materials").iterdir()) == ["0001-a.png", "0002-b.bmp"]


def test_bad_input_is_refused_with_a_message(tmp_path):
    (tmp_path / "kv.txt").write_text("a|b=1\n")
    (tmp_path / "layers.txt").write_text("1 2 3\n")
    (tmp_path / "empty").mkdir()
    (tmp_path / "junk").write_bytes(b"\0" * 10)
    for args in (["pack", tmp_path / "kv.txt", "-o", tmp_path / "o"],
                 ["pack", tmp_path / "kv.txt", "-o", tmp_path / "o", "--packed", "nope"],
                 ["vxpak", tmp_path / "empty", "-o", tmp_path / "o"],
                 ["map", tmp_path / "empty", tmp_path / "layers.txt", "-o", tmp_path / "o"],
                 ["list", tmp_path / "junk"]):
        result = vxtool(*args, check=False)
        assert result.returncode == 1 and result.stderr.startswith(b"vxtool "), args
