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


def windows_layout_animation_pack(frames: list, values: list) -> bytes:
    """An animation pack laid out unlike vxtool's own: a short header, the
    index sections after the images in the order starts, ends, value lines,
    each followed by a blank line, without trailing separators."""
    out = bytearray(b"VXPAK 1.0".ljust(100, b"\0"))
    starts, ends = [], []
    for frame in frames:
        starts.append(len(out))
        out += frame
        ends.append(len(out))
    lines = b"".join(b"%d %d\r\n" % v for v in values)
    # Section C comes last, so its place depends on the lengths of A and B,
    # which hold it: settle it by trying until it stays put.
    c_start = len(out)
    while True:
        a = b"|".join(b"%d" % n for n in starts + [c_start])
        b = b"|".join(b"%d" % n for n in ends + [c_start + len(lines)])
        placed = len(out) + len(a) + 2 + len(b) + 2
        if placed == c_start:
            break
        c_start = placed
    t1 = len(out)
    out += a + b"\r\n"
    t3 = len(out)
    out += b + b"\r\n" + lines
    trailer = b"%d|%d|%d|%d" % (t1, t1 + len(a), t3, t3 + len(b))
    return bytes(out + trailer.ljust(100, b"\0"))


def test_many_entries_are_listed_by_their_own_format(tmp_path):
    images = tmp_path / "images"
    images.mkdir()
    frames = [png(2, 2, (i, 255 - i, 7)) for i in range(200)]
    for i, frame in enumerate(frames):
        (images / f"{i:03d}.png").write_bytes(frame)
    # A pack file of frames: its index must not pass for an animation pack.
    vxtool("pack", images, "-o", tmp_path / "frames.pak")
    assert vxtool("list", tmp_path / "frames.pak").stdout.decode().startswith("pack file: 200 entries")
    vxtool("extract", tmp_path / "frames.pak", "-o", tmp_path / "x")
    assert (tmp_path / "x" / "199.png").read_bytes() == frames[199]

    values = [(i, -i) for i in range(200)]
    (tmp_path / "w.vxpak").write_bytes(windows_layout_animation_pack(frames, values))
    listing = vxtool("list", tmp_path / "w.vxpak").stdout.decode().splitlines()
    assert listing[0] == "animation pack: 200 images" and len(listing) == 201
    vxtool("extract", tmp_path / "w.vxpak", "-o", tmp_path / "y")
    assert (tmp_path / "y" / "0200.png").read_bytes() == frames[199]
    assert (tmp_path / "y" / "values.txt").read_text() == "".join(f"{i} {-i}\n" for i in range(200))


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
