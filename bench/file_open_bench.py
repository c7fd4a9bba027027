#!/usr/bin/env python3
"""io.open through the engine's path function, ns per open + read + close of
a small file in a folder of 200 files, against LuaJIT's own io.open in a
plain `luajit` process (the floor); and the same open by a name whose case
differs from the file's (the case walk), against the exact name.

Every run is its own process pinned to core 0; the sides (and, with a second
build, the builds) take turns; medians of RUNS (5), with the min-max of the
per-round ratios.

usage: bench/file_open_bench.py BUILD_DIR [BASE_BUILD_DIR] [RUNS]"""
import base64
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

SCRIPT = """
local ffi = require("ffi")
ffi.cdef[[ typedef struct { int64_t s, ns; } bench_ts; int clock_gettime(int, bench_ts*); ]]
local ts = ffi.new("bench_ts")
local function now() ffi.C.clock_gettime(1, ts) return tonumber(ts.s) * 1e9 + tonumber(ts.ns) end
local function per_open(name, n)
  for i = 1, 100 do local f = assert(io.open(name, "rb")) f:read(4) f:close() end
  local t = now()
  for i = 1, n do local f = io.open(name, "rb") f:read(4) f:close() end
  return (now() - t) / n
end
local exact = per_open("data/file100.txt", 50000)
local wrong = ENGINE and per_open("DATA/FILE100.TXT", 50000) or 0
print("result", exact, wrong)
"""


def run(cmd, folder, engine):
    (folder / "main.lua").write_bytes((f"ENGINE = {'true' if engine else 'false'}\n" + SCRIPT).encode())
    out = subprocess.run(["taskset", "-c", "0", *cmd], cwd=folder, capture_output=True, text=True, errors="replace",
                         env={**os.environ, "VX_NONINTERACTIVE": "1"}, timeout=600)
    for line in out.stdout.splitlines():
        if "result" in line:
            return [float(v) for v in line.split()[line.split().index("result") + 1:]]
    raise SystemExit(f"no result from {cmd[0]}:\n{out.stdout}\n{out.stderr}")


def spread(values):
    return f"{statistics.median(values):.2f} ({min(values):.2f}-{max(values):.2f})"


def main():
    args = sys.argv[1:]
    runs = int(args.pop()) if len(args) > 1 and args[-1].isdigit() else 5
    engines = [str((Path(b) / "src" / "vxengine").resolve()) for b in args]
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        (folder / "data").mkdir()
        for i in range(200):
            (folder / "data" / f"file{i}.txt").write_text("some text\n")
        # The folders as an installed game's are: changed long ago. The case
        # walk reads a folder changed in the last two seconds anew each time
        # (a change within one tick of the file system's clock leaves its
        # time as it was), which a folder made just now would measure.
        (folder / "main.lua").write_text("")
        an_hour_ago = os.path.getmtime(folder) - 3600
        for made in (folder, folder / "data"):
            os.utime(made, (an_hour_ago, an_hour_ago))
        items = ["1", base64.b64encode(b"none").decode(), base64.b64encode(str(folder).encode()).decode()]
        ours = {e: [] for e in engines}
        floor = []
        for r in range(runs):
            order = engines + ["luajit"]
            for side in (order if r % 2 == 0 else order[::-1]):
                if side == "luajit":
                    floor.append(run(["luajit", "main.lua"], folder, False))
                else:
                    ours[side].append(run([side, *items], folder, True))
    print(f"ns per io.open + read + close, medians of {runs} runs pinned to core 0, sides in turn; "
          f"LuaJIT's own io.open {statistics.median(f[0] for f in floor):.0f} ns")
    for e in engines:
        exact = [o[0] for o in ours[e]]
        wrong = [o[1] for o in ours[e]]
        print(f"  {e}: exact name {statistics.median(exact):.0f} ns = "
              f"{spread([o / f[0] for o, f in zip(exact, floor)])}x LuaJIT's (goal <= 1.1); "
              f"wrong case {statistics.median(wrong):.0f} ns = {spread([w / x for w, x in zip(wrong, exact)])}x "
              f"the exact name (goal <= 2)")


if __name__ == "__main__":
    main()
