#!/usr/bin/env python3
"""The packaged demo at rest against an empty game of the same size.

Starts the packaged demo (nobody touches it: the hero stands, the music
plays into SDL's disk driver writing to /dev/null) and an empty game at 60
frames a second in an 800 x 600 window on the same engine, each pinned to
core 0 under one Xvfb, lets each settle, then reads the CPU time of all the
process's threads (their schedstat run time, in ns) over the measured span,
and its resident and peak resident memory at the end. The sides take turns;
medians of the runs and the range of the per-round ratios are printed. With
a second packaged demo folder (e.g. one made from an older engine) it is
measured in the same rounds, with its own engine's empty game.

    bench/demo_rest_bench.py build/examples/demo-packaged [BASE_PACKAGED] [--runs 3] [--seconds 8]
"""
import argparse
import base64
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from xvfb_display import virtual_display  # noqa: E402

EMPTY_GAME = """
C_引擎_创建("bench", 60, 800, 600, true, true, true, "", false)
C_置垂直同步(false)
function 屏幕逻辑() end
function 屏幕渲染() 清屏(0xFF181C28) end
print("ready")
"""

SETTLE = 5.0  # the demo's start-up message goes after 4 s


def pin():
    os.sched_setaffinity(0, {0})


def cpu_ns(pid):
    """Run time of every live thread of the process, ns."""
    total = 0
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            total += int((task / "schedstat").read_text().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total


def memory_kb(pid):
    fields = {}
    for line in Path(f"/proc/{pid}/status").read_text().splitlines():
        key, _, value = line.partition(":")
        if key in ("VmRSS", "VmHWM"):
            fields[key] = int(value.split()[0])
    return fields["VmRSS"], fields["VmHWM"]


def measure(proc, seconds):
    """CPU s per s over `seconds` after the settle time, RSS and peak RSS (MB)."""
    time.sleep(SETTLE)
    if proc.poll() is not None:
        raise RuntimeError(f"the game ended early (exit {proc.returncode})")
    start_cpu, start = cpu_ns(proc.pid), time.monotonic()
    time.sleep(seconds)
    used, span = cpu_ns(proc.pid) - start_cpu, time.monotonic() - start
    rss, peak = memory_kb(proc.pid)
    if proc.poll() is not None:
        raise RuntimeError(f"the game ended while measured (exit {proc.returncode})")
    proc.kill()
    proc.wait()
    return {"cpu": used / 1e9 / span, "rss": rss / 1024, "peak": peak / 1024}


def run_demo(packaged, work, seconds):
    folder = work / "demo"
    shutil.rmtree(folder, ignore_errors=True)
    shutil.copytree(packaged, folder, ignore=shutil.ignore_patterns("*.ini", "*.bmp", "error.txt"))
    env = dict(os.environ, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null", VX_NONINTERACTIVE="1")
    proc = subprocess.Popen([folder / "vxdemo"], cwd=folder, preexec_fn=pin, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return measure(proc, seconds)


def run_empty(engine, work, seconds):
    folder = work / "empty"
    folder.mkdir(exist_ok=True)
    (folder / "main.lua").write_bytes(EMPTY_GAME.encode("gbk"))
    items = ["1", base64.b64encode(b"/no-library").decode(), base64.b64encode(str(folder).encode()).decode()]
    proc = subprocess.Popen([engine, *items], cwd=folder, preexec_fn=pin,
                            env=dict(os.environ, VX_NONINTERACTIVE="1"),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return measure(proc, seconds)


def engine_of(packaged):
    """The engine a packaged demo was made from: the build's vxengine beside
    its examples folder, or an `engine` file or link in the folder."""
    own = Path(packaged) / "engine"
    if own.exists():
        return str(own)
    return str(Path(packaged).resolve().parents[1] / "src" / "vxengine")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("packaged")
    parser.add_argument("base", nargs="?")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--seconds", type=float, default=8)
    args = parser.parse_args()
    sides = [("this", args.packaged)] + ([("base", args.base)] if args.base else [])
    results = {name: {"demo": [], "empty": []} for name, _ in sides}
    with virtual_display(), tempfile.TemporaryDirectory() as tmp:
        for _ in range(args.runs):
            for name, packaged in sides:
                work = Path(tmp) / name
                work.mkdir(exist_ok=True)
                results[name]["demo"].append(run_demo(packaged, work, args.seconds))
                results[name]["empty"].append(run_empty(engine_of(packaged), work, args.seconds))
    print(f"demo at rest against an empty 800x600 game at 60 fps, {args.seconds:g} s after {SETTLE:g} s, "
          f"pinned to core 0, Xvfb + llvmpipe, {args.runs} rounds")
    print(f"{'':6} {'demo CPU/s':>10} {'empty CPU/s':>11} {'CPU ratio':>20} {'demo RSS':>9} {'empty RSS':>9} "
          f"{'RSS ratio':>9} {'demo peak':>9}")
    for name, _ in sides:
        demo, empty = results[name]["demo"], results[name]["empty"]
        ratios = [d["cpu"] / e["cpu"] for d, e in zip(demo, empty)]
        rss = [d["rss"] / e["rss"] for d, e in zip(demo, empty)]

        def med(rows, key):
            return statistics.median(r[key] for r in rows)
        spread = f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})"
        print(f"{name:6} {med(demo, 'cpu'):10.4f} {med(empty, 'cpu'):11.4f} {spread:>20} {med(demo, 'rss'):8.1f}M "
              f"{med(empty, 'rss'):8.1f}M {statistics.median(rss):9.2f} {med(demo, 'peak'):8.1f}M")


if __name__ == "__main__":
    sys.exit(main())
