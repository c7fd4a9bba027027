#!/usr/bin/env python3
"""The cost of a cheap script function call in the real engine (debug mode,
no window), ns per call:

- C_取按键事件(65): argument read, key-state lookup, one boolean result;
- C_图取宽(h) on a loaded image: the handle lookup of an object family;
- 字符(65): a one-character text result (text-or-nil);

and the floors they are measured against, in turn with them: a one-line Lua
C function (reads the number, returns a boolean) in a plain Lua host on the
engine's own LuaJIT (build/bench/lua_call_floor), and ffi.C.abs(65) there.

With a second build both are measured side by side: each run is its own
process pinned to core 0, the builds take turns run by run, the figures are
medians.

usage: bench/script_call_bench.py BUILD_DIR [BASE_BUILD_DIR] [RUNS]"""
import base64
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

FIXTURE = Path(__file__).resolve().parent.parent / "tests" / "fixtures" / "png_rgba.png"
NAMES = ["C_取按键事件(65)", "C_图取宽(h)", "字符(65)", "bare lua_CFunction(65)", "ffi.C.abs(65)"]

SCRIPT = """
local ffi = require("ffi")
ffi.cdef[[ typedef struct { int64_t s, ns; } bench_ts; int clock_gettime(int, bench_ts*); int abs(int); ]]
local ts = ffi.new("bench_ts")
local function now() ffi.C.clock_gettime(1, ts) return tonumber(ts.s) * 1e9 + tonumber(ts.ns) end
local function per_call(f, n)
  f(1000)
  local t = now()
  f(n)
  return (now() - t) / n
end
local N = 5000000
"""

ENGINE_CALLS = """
local key, width, char = C_取按键事件, C_图取宽, 字符
local h = C_图创建L("%s", false)
local k = per_call(function(n) local s = 0 for i = 1, n do if key(65) then s = s + 1 end end return s end, N)
local w = per_call(function(n) local s = 0 for i = 1, n do s = s + width(h) end return s end, N)
local c = per_call(function(n) local s = 0 for i = 1, n do s = s + #char(65) end return s end, N)
print("result", k, w, c)
""" % FIXTURE

FLOOR_CALLS = """
local abs = ffi.C.abs
local b = per_call(function(n) local s = 0 for i = 1, n do if bare(65) then s = s + 1 end end return s end, N)
local a = per_call(function(n) local s = 0 for i = 1, n do s = s + abs(65) end return s end, N)
print("result", b, a)
"""


def run(engine, folder, floor=None):
    (folder / "main.lua").write_bytes((SCRIPT + (FLOOR_CALLS if floor else ENGINE_CALLS)).encode("gbk"))
    items = ["1", base64.b64encode(b"none").decode(), base64.b64encode(str(folder).encode()).decode()]
    cmd = [floor, str(folder / "main.lua")] if floor else [engine, *items]
    out = subprocess.run(["taskset", "-c", "0", *cmd], cwd=folder,
                         env={**os.environ, "VX_NONINTERACTIVE": "1"},
                         capture_output=True, text=True, errors="replace", timeout=600)
    for line in out.stdout.splitlines():
        if "result" in line:
            return [float(v) for v in line.split()[line.split().index("result") + 1:]]
    raise SystemExit(f"no result from {engine}:\n{out.stdout}\n{out.stderr}")


def main():
    args = sys.argv[1:]
    runs = int(args.pop()) if len(args) > 1 and args[-1].isdigit() else 5
    engines = [str((Path(b) / "src" / "vxengine").resolve()) for b in args]
    floor = str((Path(args[0]) / "bench" / "lua_call_floor").resolve())
    results = {e: [] for e in engines}
    with tempfile.TemporaryDirectory() as tmp:
        for _ in range(runs):
            for e in engines:
                results[e].append(run(e, Path(tmp)) + run(None, Path(tmp), floor))
    print(f"ns per call, medians of {runs} runs, each pinned to core 0" +
          (", the builds taking turns" if len(engines) > 1 else ""))
    med = {e: [statistics.median(r[i] for r in results[e]) for i in range(len(NAMES))] for e in engines}
    for i, name in enumerate(NAMES):
        row = "  ".join(f"{med[e][i]:7.2f}" for e in engines)
        ratio = f"  ratio {med[engines[0]][i] / med[engines[1]][i]:.3f}" if len(engines) > 1 else ""
        floor = med[engines[0]][3]
        print(f"{name:24} {row}{ratio}   / bare lua_CFunction {med[engines[0]][i] / floor:.2f}")
    if len(engines) > 1:
        print("columns: " + "  ".join(engines))


if __name__ == "__main__":
    main()
