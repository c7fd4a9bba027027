#!/usr/bin/env python3
"""Script-heavy work on the engine's LuaJIT (the 32-bit frame layout,
linked into the engine; its stand-alone interpreter is BUILD/luajit/bin/luajit)
against Debian's GC64 `luajit` on the same scripts (bench/lua_work), both
with the JIT on. Each process is pinned to CPU 0; the two sides take turns;
the figure is the median CPU time (user + system, from wait4) and the ratio
ours / Debian's with the min-max of the per-round ratios.

Usage: bench/lua_layout_bench.py BUILD_DIR [ROUNDS]
"""
import os
import statistics
import subprocess
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent


def cpu_seconds(command):
    proc = subprocess.Popen(command, stdout=subprocess.PIPE)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit(f"{command} failed with status {proc.returncode}")
    return usage.ru_utime + usage.ru_stime, out


def main():
    build = Path(sys.argv[1]).resolve()
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    ours = build / "luajit" / "bin" / "luajit"
    peer = "/usr/bin/luajit"
    os.sched_setaffinity(0, {0})  # children inherit it
    try:
        os.nice(-10)
    except PermissionError:
        pass
    for side, exe in (("engine", ours), ("debian", peer)):
        flags = subprocess.run([exe, "-e", "io.write(require('ffi').abi('gc64') and 'GC64' or 'non-GC64')"],
                               capture_output=True, text=True, check=True).stdout
        print(f"{side}: {exe} ({flags})")
    print(f"{'script':<20} {'engine s':>9} {'debian s':>9} {'ratio':>6}  min-max")
    for script in sorted((HERE / "lua_work").glob("*.lua")):
        times = {"engine": [], "debian": []}
        ratios = []
        for _ in range(rounds):
            t_ours, out_ours = cpu_seconds([ours, script])
            t_peer, out_peer = cpu_seconds([peer, script])
            if out_ours != out_peer:
                sys.exit(f"{script.name}: the two sides printed different results")
            times["engine"].append(t_ours)
            times["debian"].append(t_peer)
            ratios.append(t_ours / t_peer)
        a, b = statistics.median(times["engine"]), statistics.median(times["debian"])
        print(f"{script.stem:<20} {a:9.3f} {b:9.3f} {a / b:6.3f}  {min(ratios):.3f}-{max(ratios):.3f}")


if __name__ == "__main__":
    main()
