#!/usr/bin/env python3
"""The Windows compatibility layer for scripts' ffi, measured in the real
engine (debug mode, no window):

1. A call through the layer against the same kind of call to a plain C
   function through ffi: kernel32's GetTickCount (resolved through the
   library table, into our library, through the engine's clock) against
   libc's clock_gettime, and user32's GetAsyncKeyState (into the engine's
   key state) against libc's abs, ns per call. A key query does work of its
   own, so GetAsyncKeyState is also set against the engine's own key query
   (C_取按键事件) and that against a one-line Lua C function in a plain Lua
   host on the engine's LuaJIT (bench/lua_call_floor.c): the layer's share is GetAsyncKeyState minus
   C_取按键事件 (less the ffi-versus-Lua call difference, abs minus the
   bare function), the key state's share C_取按键事件 minus the bare function.
2. Declaring 500 Windows-style functions (__stdcall, DWORD, LONG, ...) in
   one ffi.cdef with the type-text rewrite on against the same text with
   the layer off (VX_WINDOWS_FFI=0). ms per 500 declarations.

3. A support library as large ones are: 4,000 Windows-style declarations
   and 300 functions bound to locals when it loads (the functions our
   library exports, the rest names nothing provides, which bind to
   stand-ins), against the same 4,000 declarations and 300 C-library
   functions bound through plain LuaJIT (VX_WINDOWS_FFI=0). Wall time of
   the whole run, engine start to exit, and the loading alone.

Each side runs in its own process pinned to one core, the sides alternate
run by run, and the figures are medians.

usage: bench/windows_ffi_bench.py BUILD_DIR [RUNS]"""
import base64
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

CLOCK = """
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
"""

CALLS = CLOCK + """
local FAST, SLOW = 20000000, 1000000
if SIDE == "layer" then
  ffi.cdef[[ unsigned long __stdcall GetTickCount(void); short __stdcall GetAsyncKeyState(int); ]]
  local k, u = ffi.load("kernel32"), ffi.load("user32")
  local tick = per_call(function(n) local s = 0 for i = 1, n do s = s + k.GetTickCount() end return s end, FAST)
  local key = per_call(function(n) local s = 0 for i = 1, n do s = s + u.GetAsyncKeyState(65) end return s end, SLOW)
  print("result", tick, key, 0, 0)
else
  local C = ffi.C
  local tick = per_call(function(n) local s = 0 for i = 1, n do C.clock_gettime(1, ts) s = s + ts.ns end return s end, FAST)
  local key = per_call(function(n) local s = 0 for i = 1, n do s = s + C.abs(65) end return s end, FAST)
  local query = C_取按键事件
  local engine_key = per_call(function(n) local s = 0 for i = 1, n do if query(65) then s = s + 1 end end return s end, SLOW)
  print("result", tick, key, engine_key)
end
"""

TYPES = ["DWORD", "LONG", "BOOL", "UINT", "HANDLE", "const char*", "unsigned long", "WORD", "long"]

def declarations(prefix):
    out = []
    for i in range(500):
        args = ", ".join(f"{TYPES[(i + j) % len(TYPES)]} a{j}" for j in range(i % 5 + 1))
        out.append(f"{TYPES[i % len(TYPES)]} __stdcall {prefix}Function{i}({args});")
    return "\\n".join(out)

CDEF = CLOCK + """
local text = %s
local t = now()
ffi.cdef[[ typedef unsigned long DWORD; typedef long LONG; typedef int BOOL; typedef unsigned int UINT;
           typedef unsigned short WORD; typedef void* HANDLE; ]]
ffi.cdef(text)
print("result", (now() - t) / 1e6)
""" % ('"' + declarations("") + '"')


FLOOR_CALLS = CLOCK + """
print("result", per_call(function(n) local s = 0 for i = 1, n do if bare(65) then s = s + 1 end end return s end, 20000000))
"""


def exported(library):
    """Names of the functions a shared library exports."""
    out = subprocess.run(["nm", "-D", "--defined-only", str(library)], capture_output=True, text=True, check=True)
    # Only default versions (name@@VERSION, or no version): the ones a plain lookup finds.
    names = {line.split()[2].split("@")[0] for line in out.stdout.splitlines()
             if len(line.split()) == 3 and line.split()[1] in "TW"
             and ("@" not in line.split()[2] or "@@" in line.split()[2])}
    return sorted(n for n in names if not n.startswith("_") and n != "vxwin32_attach")


def support_library(bound):
    """4,000 declarations (the `bound` names first) and a module that binds
    the first 300 of them to locals, as support libraries do at load."""
    names = bound[:300] + [f"SupportFunction{i}" for i in range(4000 - min(300, len(bound)))]
    decls = [f"{TYPES[i % len(TYPES)]} __stdcall {name}({TYPES[(i + 1) % len(TYPES)]} a);"
             for i, name in enumerate(names[:4000])]
    binds = "\n".join(f"M.{name} = lib.{name}" for name in names[:300])
    return CLOCK + """
local t = now()
ffi.cdef[[ typedef unsigned long DWORD; typedef long LONG; typedef int BOOL; typedef unsigned int UINT;
           typedef unsigned short WORD; typedef void* HANDLE; ]]
ffi.cdef[[
%s
]]
local lib, M = SIDE == "layer" and ffi.load("kernel32") or ffi.C, {}
%s
print("result", (now() - t) / 1e6)
""" % ("\n".join(decls), binds)


def run(engine, folder, source, side, env_extra, wall=None, floor=None):
    (folder / "main.lua").write_bytes((f'SIDE = "{side}"\n' + source).encode("gbk"))
    items = ["1", base64.b64encode(b"none").decode(), base64.b64encode(str(folder).encode()).decode()]
    env = {**os.environ, "VX_NONINTERACTIVE": "1", **env_extra}
    cmd = [floor, str(folder / "main.lua")] if floor else [engine, *items]
    start = time.perf_counter()
    out = subprocess.run(["taskset", "-c", "0", *cmd], cwd=folder, env=env,
                         capture_output=True, text=True, errors="replace", timeout=600)
    if wall is not None:
        wall.append((time.perf_counter() - start) * 1000)
    for line in out.stdout.splitlines():
        if "result" in line:
            return [float(v) for v in line.split()[line.split().index("result") + 1:]]
    raise SystemExit(f"no result from {side}:\n{out.stdout}\n{out.stderr}")


def main():
    build = Path(sys.argv[1])
    floor = str((build / "bench" / "lua_call_floor").resolve())
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    engine = str((build / "src" / "vxengine").resolve())
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        ours = exported(build / "src" / "libvxwin32.so")
        libc = [n for n in exported("/lib/x86_64-linux-gnu/libc.so.6") if n.isidentifier()]
        layer_lib = support_library(ours + [f"NotProvided{i}" for i in range(300)])
        plain_lib = support_library(libc)
        layer, plain, on, off, on_wall, off_wall = [], [], [], [], [], []
        lib_on, lib_off, lib_on_wall, lib_off_wall = [], [], [], []
        for _ in range(runs):
            lib_on.append(run(engine, folder, layer_lib, "layer", {}, lib_on_wall)[0])
            lib_off.append(run(engine, folder, plain_lib, "plain", {"VX_WINDOWS_FFI": "0"}, lib_off_wall)[0])
            layer.append(run(engine, folder, CALLS, "layer", {}))
            plain.append(run(engine, folder, CALLS, "plain", {"VX_WINDOWS_FFI": "0"}) +
                         run(engine, folder, FLOOR_CALLS, "floor", {}, floor=floor))
            for _ in range(3):
                on.append(run(engine, folder, CDEF, "on", {}, on_wall)[0])
                off.append(run(engine, folder, CDEF, "off", {"VX_WINDOWS_FFI": "0"}, off_wall)[0])
    med = lambda rows, i: statistics.median(r[i] for r in rows)
    print(f"medians of {runs} alternating runs, each pinned to core 0")
    print(f"GetTickCount through the layer      {med(layer, 0):7.2f} ns/call")
    print(f"clock_gettime through plain ffi     {med(plain, 0):7.2f} ns/call  (layer adds {med(layer, 0) - med(plain, 0):+.2f} ns)")
    print(f"GetAsyncKeyState through the layer  {med(layer, 1):7.2f} ns/call")
    print(f"abs through plain ffi               {med(plain, 1):7.2f} ns/call  (GetAsyncKeyState - abs "
          f"{med(layer, 1) - med(plain, 1):+.2f} ns: the layer and the key state's work)")
    print(f"the engine's own key query          {med(plain, 2):7.2f} ns/call  (C_取按键事件, the same key-state work)")
    print(f"a one-line Lua C function           {med(plain, 3):7.2f} ns/call  (the floor of a script function)")
    layer_share = (med(layer, 1) - med(plain, 2)) - (med(plain, 1) - med(plain, 3))
    print(f"  the layer adds {layer_share:+.2f} ns over the engine's key query (GetAsyncKeyState - C_取按键事件, "
          f"less abs - bare); the key state's work {med(plain, 2) - med(plain, 3):+.2f} ns over the bare function")
    m_on, m_off = statistics.median(on), statistics.median(off)
    w_on, w_off = statistics.median(on_wall), statistics.median(off_wall)
    print(f"ffi.cdef of 500 Windows declarations, layer on   {m_on:7.3f} ms")
    print(f"ffi.cdef of 500 Windows declarations, layer off  {m_off:7.3f} ms  (layer adds {100 * (m_on / m_off - 1):+.1f} %)")
    print(f"the whole script (engine start to exit), on      {w_on:7.1f} ms")
    print(f"the whole script (engine start to exit), off     {w_off:7.1f} ms  (layer adds {100 * (w_on / w_off - 1):+.1f} %)")
    l_on, l_off = statistics.median(lib_on), statistics.median(lib_off)
    lw_on, lw_off = statistics.median(lib_on_wall), statistics.median(lib_off_wall)
    print(f"support library (4,000 declarations, 300 bound), layer      {l_on:7.2f} ms loading, {lw_on:7.1f} ms start to exit")
    print(f"the same under plain LuaJIT (300 C-library functions bound) {l_off:7.2f} ms loading, {lw_off:7.1f} ms start to exit"
          f"  (ratio {lw_on / lw_off:.2f}x start to exit, {l_on / l_off:.2f}x loading)")


if __name__ == "__main__":
    main()
