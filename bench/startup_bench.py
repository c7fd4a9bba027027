#!/usr/bin/env python3
"""Start-up of packaged games.

1. A packaged game whose bundle holds 64 MB of scripts and data: time from
   exec to the first line of its main script, against the floor measured in
   the same run (exec of a program that reads the same file and inflates the
   same block with zlib).
2. An empty packaged game against `luajit -e ''`.

The game's first line is flushed at once, so the time to it is not the time
to exit. Every process is pinned to one core and the two sides of each
comparison take turns, run by run, so that load from elsewhere hits both.

Usage: bench/startup_bench.py [BUILD_DIR] [BASE_BUILD_DIR]   (RelWithDebInfo or Release builds)
With BASE_BUILD_DIR, its engine (bundled by its own vxtool) runs every case
too, in turn with the first, so a change is measured before and after.
"""
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

build = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build").resolve()
BUILDS = [build] + ([Path(sys.argv[2]).resolve()] if len(sys.argv) > 2 else [])
FLOOR = build / "bench" / "startup_floor"
ENV = dict(os.environ, VX_NONINTERACTIVE="1")
PIN = ["taskset", "-c", "0"] if shutil.which("taskset") else []


def first_line_time(cmd):
    start = time.perf_counter()
    proc = subprocess.Popen([*PIN, *cmd], stdout=subprocess.PIPE, env=ENV)
    proc.stdout.readline()
    elapsed = time.perf_counter() - start
    proc.stdout.read()
    proc.wait()
    return elapsed


def exit_time(cmd):
    start = time.perf_counter()
    subprocess.run([*PIN, *cmd], stdout=subprocess.DEVNULL, env=ENV, check=True)
    return time.perf_counter() - start


def alternating(measure, commands, runs):
    """Median time of each command, the commands taking turns run by run."""
    times = [[] for _ in commands]
    for r in range(runs):
        order = list(range(len(commands)))
        if r % 2:
            order.reverse()
        for i in order:
            times[i].append(measure(commands[i]))
    return [statistics.median(t) for t in times]


def bundle(b: Path, game: Path, out: Path):
    subprocess.run([b / "tools" / "vxtool", "bundle", game, "-o", out, "--no-assets"], check=True)


def make_big_game(folder: Path):
    folder.mkdir()
    (folder / "main.lua").write_text('print("first") io.stdout:flush()\n')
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
        (tmp / "empty").mkdir()
        (tmp / "empty" / "main.lua").write_text("")
        bigs, empties = [], []
        for i, b in enumerate(BUILDS):
            bigs.append(tmp / f"dist{i}" / "big")
            empties.append(tmp / f"dist{i}" / "empty")
            bundle(b, tmp / "big", bigs[-1])
            bundle(b, tmp / "empty", empties[-1])
        engine_size = (build / "src" / "vxengine").stat().st_size
        marker = bigs[0].read_bytes()[engine_size:engine_size + 4].hex()

        big_cmds = [[str(big)] for big in bigs] + [[str(FLOOR), str(bigs[0]), marker]]
        *ours, floor = alternating(first_line_time, big_cmds, 9)
        print(f"64 MB bundle ({bigs[0].stat().st_size / 2**20:.1f} MB file), exec to the first line, "
              f"median of 9 pinned runs taken in turns; floor (read + inflate) {floor * 1000:.1f} ms")
        for b, t in zip(BUILDS, ours):
            print(f"  {b}: {t * 1000:.1f} ms, ratio {t / floor:.2f} (target <= 1.3)")

        empty_cmds = [[str(e)] for e in empties] + [["luajit", "-e", ""]]
        *ours, luajit = alternating(exit_time, empty_cmds, 30)
        print(f"empty game, exec to exit, median of 30 pinned runs taken in turns; luajit -e '' {luajit * 1000:.2f} ms")
        for b, t in zip(BUILDS, ours):
            print(f"  {b}: {t * 1000:.2f} ms, ratio {t / luajit:.2f} (target <= 3)")


if __name__ == "__main__":
    main()
