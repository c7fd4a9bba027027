#!/usr/bin/env python3
"""Start-up of packaged games.

1. A packaged game whose bundle holds 64 MB of scripts and data: exec to the
   first line of its main script (wall), the CPU time and the peak resident
   memory of the whole run, against two floors measured in the same run
   (`startup_floor`: a program that reads the same file whole, or maps it as
   the engine does, finds the same compressed block and inflates it with
   zlib, and fails when the inflate did not produce the stored size).
2. An empty packaged game, exec to exit, against `luajit -e ''`.

Every child is started and timed by `spawn_timer` (fork/exec, wait4's
rusage), which pins itself and so the child to core 0 at a raised priority:
no helper process is timed with the child. The sides take turns round by
round; figures are medians, ratios are medians of the per-round ratios with
their min-max.

Usage: bench/startup_bench.py [BUILD_DIR] [BASE_BUILD_DIR]   (RelWithDebInfo or Release builds)
With BASE_BUILD_DIR, its engine (bundled by its own vxtool) runs every case
too, in turn with the first, so a change is measured before and after.
Environment: ROUNDS (default 9 for the big bundle; the empty game runs 3x as many).
"""
import os
import random
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

build = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent / "build").resolve()
BUILDS = [build] + ([Path(sys.argv[2]).resolve()] if len(sys.argv) > 2 else [])
FLOOR = build / "bench" / "startup_floor"
TIMER = build / "bench" / "spawn_timer"
ENV = dict(os.environ, VX_NONINTERACTIVE="1")
ROUNDS = int(os.environ.get("ROUNDS", "9"))


def timed(cmd):
    """{first, exit, cpu (ms), rss (MB)} of one run; raises when the child failed."""
    run = subprocess.run([str(TIMER), *map(str, cmd)], env=ENV, capture_output=True, text=True)
    if run.returncode != 0:
        raise SystemExit(f"{' '.join(map(str, cmd))} failed:\n{run.stderr}")
    first, exit_ms, user, system, rss = run.stdout.split()
    return {"first": float(first), "exit": float(exit_ms), "cpu": float(user) + float(system),
            "rss": int(rss) / 1024}


def alternating(commands, rounds):
    """Per command, the list of its runs' figures; the commands take turns, every other round reversed."""
    runs = [[] for _ in commands]
    for r in range(rounds):
        order = list(range(len(commands)))
        if r % 2:
            order.reverse()
        for i in order:
            runs[i].append(timed(commands[i]))
    return runs


def median(runs, key):
    return statistics.median(run[key] for run in runs)


def ratio(runs, base, key):
    """Median of the per-round ratios and their range, as text."""
    ratios = [a[key] / b[key] for a, b in zip(runs, base)]
    return f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})"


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
    label = {b: ("engine" if len(BUILDS) == 1 else "after" if b == BUILDS[0] else "before") for b in BUILDS}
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

        stored = bigs[0].stat().st_size / 2**20
        big_cmds = [[big] for big in bigs] + [[FLOOR, "read", bigs[0]], [FLOOR, "mmap", bigs[0]]]
        *ours, read_floor, mmap_floor = alternating(big_cmds, ROUNDS)
        print(f"64 MB bundle ({stored:.1f} MB file), exec to the first line; medians of {ROUNDS} rounds, "
              f"each run pinned to core 0, sides in turn; ratio: median (min-max) of per-round ratios")
        for name, runs in (("floor read + inflate", read_floor), ("floor mmap + inflate", mmap_floor)):
            print(f"  {name:22s} first line {median(runs, 'first'):7.1f} ms, CPU {median(runs, 'cpu'):7.1f} ms, "
                  f"peak RSS {median(runs, 'rss'):6.1f} MB")
        for b, runs in zip(BUILDS, ours):
            print(f"  [{label[b]}] {'':13s} first line {median(runs, 'first'):7.1f} ms, CPU {median(runs, 'cpu'):7.1f} ms, "
                  f"peak RSS {median(runs, 'rss'):6.1f} MB = {median(runs, 'rss') / stored:.2f}x the file")
            print(f"      / read+inflate: wall {ratio(runs, read_floor, 'first')}, CPU {ratio(runs, read_floor, 'cpu')} "
                  f"(goal <= 0.8); / mmap+inflate: wall {ratio(runs, mmap_floor, 'first')}, "
                  f"CPU {ratio(runs, mmap_floor, 'cpu')}")

        empty_rounds = 3 * ROUNDS
        empty_cmds = [[e] for e in empties] + [["luajit", "-e", ""]]
        *ours, luajit = alternating(empty_cmds, empty_rounds)
        print(f"empty game, exec to exit; medians of {empty_rounds} rounds; luajit -e '': "
              f"{median(luajit, 'exit'):.2f} ms, CPU {median(luajit, 'cpu'):.2f} ms")
        for b, runs in zip(BUILDS, ours):
            print(f"  [{label[b]}] {median(runs, 'exit'):.2f} ms, CPU {median(runs, 'cpu'):.2f} ms; "
                  f"/ luajit: wall {ratio(runs, luajit, 'exit')}, CPU {ratio(runs, luajit, 'cpu')} (goal <= 2)")


if __name__ == "__main__":
    main()
