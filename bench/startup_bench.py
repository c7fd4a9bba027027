#!/usr/bin/env python3
"""Start-up of packaged games.

1. A packaged game whose bundle holds 64 MB of scripts and data: time from
   exec to the first line of its main script, against the floor measured in
   the same run (exec of a program that reads the same file and inflates the
   same block with zlib).
2. An empty packaged game against `luajit -e ''`.

Usage: bench/startup_bench.py [BUILD_DIR]   (a RelWithDebInfo or Release build)
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

build = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build").resolve()
VXTOOL = build / "tools" / "vxtool"
FLOOR = build / "bench" / "startup_floor"
ENV = dict(os.environ, VX_NONINTERACTIVE="1")


def time_to_first_line(cmd, runs=7):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, env=ENV)
        proc.stdout.readline()
        times.append(time.perf_counter() - start)
        proc.wait()
    return statistics.median(times)


def time_to_exit(cmd, runs=30):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(cmd, stdout=subprocess.DEVNULL, env=ENV, check=True)
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def make_big_game(folder: Path):
    folder.mkdir()
    (folder / "main.lua").write_text('print("first")\n')
    rng = random.Random(1)
    line = "local v{0} = {{ x = {0}, name = \"item{0}\", f = function(a) return a * {0} end }}\n"
    for i in range(16):   # 32 MB of script text
        text = "".join(line.format(i * 100000 + k) for k in range(rng.randint(20000, 22000)))
        text = (text * (2 * 1024 * 1024 // len(text) + 1))[: 2 * 1024 * 1024]
        (folder / f"script{i}.lua").write_text(text)
    for i in range(8):    # 32 MB of data tables
        rows = []
        size = 0
        while size < 4 * 1024 * 1024:
            row = "{%s},\n" % ",".join(str(rng.randint(0, 1 << 30)) for _ in range(12))
            rows.append(row)
            size += len(row)
        (folder / f"data{i}.lua").write_text("data%d = {\n%s}\n" % (i, "".join(rows)))


def main():
    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        make_big_game(tmp / "big")
        big = tmp / "dist" / "big"
        subprocess.run([VXTOOL, "bundle", tmp / "big", "-o", big, "--no-assets"], check=True)
        engine_size = (build / "src" / "vxengine").stat().st_size
        marker = big.read_bytes()[engine_size:engine_size + 4].hex()

        ours = time_to_first_line([str(big)])
        floor = time_to_first_line([str(FLOOR), str(big), marker])
        print(f"64 MB bundle ({big.stat().st_size / 2**20:.1f} MB file): "
              f"vxengine {ours * 1000:.1f} ms, floor (read + inflate) {floor * 1000:.1f} ms, "
              f"ratio {ours / floor:.2f} (target <= 1.3)")

        (tmp / "empty").mkdir()
        (tmp / "empty" / "main.lua").write_text("")
        empty = tmp / "dist" / "empty"
        subprocess.run([VXTOOL, "bundle", tmp / "empty", "-o", empty, "--no-assets"], check=True)
        ours = time_to_exit([str(empty)])
        luajit = time_to_exit(["luajit", "-e", ""])
        print(f"empty game: vxengine {ours * 1000:.2f} ms, luajit -e '' {luajit * 1000:.2f} ms, "
              f"ratio {ours / luajit:.2f} (target <= 3)")


if __name__ == "__main__":
    main()
