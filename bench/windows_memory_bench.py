#!/usr/bin/env python3
"""Two costs of the Windows compatibility layer, in the real engine (debug
mode, no window), each side its own process pinned to core 0, the sides
alternating, medians of RUNS:

1. Calls that read or write script memory through the checked copies,
   against the plain ffi call doing the same work: lstrlenA of 11 bytes and
   of 64 KB against libc's strlen, QueryPerformanceCounter against
   clock_gettime, MultiByteToWideChar of 11 bytes against libc's mbstowcs.
   ns per call.
2. The registry: 3,000 RegSetValueExA under one key, then 3,000
   RegQueryValueExA of them, from an empty store; ms for each 3,000 and the
   store's size afterwards.
With BASE_BUILD the layer's calls and the registry runs also run with that
build's engine, in turns with the others.

usage: bench/windows_memory_bench.py BUILD_DIR [BASE_BUILD] [RUNS]"""
import base64
import os
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

PRELUDE = """
local ffi = require("ffi")
ffi.cdef[[
typedef struct { int64_t s, ns; } bench_ts;
int clock_gettime(int, bench_ts*);
size_t strlen(const char*);
size_t mbstowcs(wchar_t*, const char*, size_t);
char* setlocale(int, const char*);
int __stdcall lstrlenA(const char*);
int __stdcall QueryPerformanceCounter(int64_t*);
int __stdcall MultiByteToWideChar(unsigned, unsigned long, const char*, int, uint16_t*, int);
long __stdcall RegCreateKeyExA(void*, const char*, unsigned long, char*, unsigned long, unsigned long, void*, void**, unsigned long*);
long __stdcall RegSetValueExA(void*, const char*, unsigned long, unsigned long, const uint8_t*, unsigned long);
long __stdcall RegQueryValueExA(void*, const char*, unsigned long*, unsigned long*, uint8_t*, unsigned long*);
]]
local ts = ffi.new("bench_ts")
local function now() ffi.C.clock_gettime(1, ts) return tonumber(ts.s) * 1e9 + tonumber(ts.ns) end
local function per_call(f, n)
  f(math.max(1, n / 100))
  local t = now()
  f(n)
  return (now() - t) / n
end
"""

CALLS = PRELUDE + """
local short, long = "hello world", string.rep("x", 65536)
local counter, wide = ffi.new("int64_t[1]"), ffi.new("uint16_t[32]")
if SIDE == "layer" then
  local k = ffi.load("kernel32")
  print("result",
    per_call(function(n) for i = 1, n do k.lstrlenA(short) end end, 1000000),
    per_call(function(n) for i = 1, n do k.lstrlenA(long) end end, 20000),
    per_call(function(n) for i = 1, n do k.QueryPerformanceCounter(counter) end end, 1000000),
    per_call(function(n) for i = 1, n do k.MultiByteToWideChar(936, 0, short, 11, wide, 32) end end, 1000000))
else
  local C = ffi.C
  C.setlocale(6, "C.UTF-8")
  local w = ffi.new("wchar_t[32]")
  print("result",
    per_call(function(n) for i = 1, n do C.strlen(short) end end, 1000000),
    per_call(function(n) for i = 1, n do C.strlen(long) end end, 20000),
    per_call(function(n) for i = 1, n do C.clock_gettime(1, ts) end end, 1000000),
    per_call(function(n) for i = 1, n do C.mbstowcs(w, short, 32) end end, 1000000))
end
"""

REGISTRY = PRELUDE + """
local a = ffi.load("advapi32")
local key = ffi.new("void*[1]")
a.RegCreateKeyExA(ffi.cast("void*", 0x80000001), "Software\\\\Bench", 0, nil, 0, 0xF003F, nil, key, nil)
local v, size = ffi.new("uint32_t[1]"), ffi.new("unsigned long[1]")
local t = now()
for i = 1, 3000 do v[0] = i a.RegSetValueExA(key[0], "value" .. i, 0, 4, ffi.cast("const uint8_t*", v), 4) end
local writes = (now() - t) / 1e6
t = now()
for i = 1, 3000 do size[0] = 4 a.RegQueryValueExA(key[0], "value" .. i, nil, nil, ffi.cast("uint8_t*", v), size) end
print("result", writes, (now() - t) / 1e6)
"""


def run(engine, folder, source, side, env_extra=None):
    (folder / "main.lua").write_bytes((f'SIDE = "{side}"\n' + source).encode("gbk"))
    items = ["1", base64.b64encode(b"none").decode(), base64.b64encode(str(folder).encode()).decode()]
    env = {**os.environ, "VX_NONINTERACTIVE": "1", **(env_extra or {})}
    out = subprocess.run(["taskset", "-c", "0", engine, *items], cwd=folder, env=env,
                         capture_output=True, text=True, errors="replace", timeout=1200)
    for line in out.stdout.splitlines():
        if "result" in line:
            return [float(v) for v in line.split()[line.split().index("result") + 1:]]
    raise SystemExit(f"no result from {side}:\n{out.stdout}\n{out.stderr}")


def registry_run(engine, folder):
    data = folder / "data"
    subprocess.run(["rm", "-rf", str(data)], check=True)
    result = run(engine, folder, REGISTRY, "registry", {"XDG_DATA_HOME": str(data)})
    store = data / "vxengine" / "windows" / "registry" / "registry.txt"
    return result + [store.stat().st_size if store.exists() else 0]


def main():
    build = Path(sys.argv[1])
    base = Path(sys.argv[2]) if len(sys.argv) > 2 and not sys.argv[2].isdigit() else None
    runs = int(sys.argv[-1]) if sys.argv[-1].isdigit() else 3
    engine = str((build / "src" / "vxengine").resolve())
    base_engine = str((base / "src" / "vxengine").resolve()) if base else None
    with tempfile.TemporaryDirectory() as tmp:
        folder = Path(tmp)
        layer, plain, registry, base_layer, base_registry = [], [], [], [], []
        for _ in range(runs):
            layer.append(run(engine, folder, CALLS, "layer"))
            if base_engine:
                base_layer.append(run(base_engine, folder, CALLS, "layer"))
            plain.append(run(engine, folder, CALLS, "plain"))
            registry.append(registry_run(engine, folder))
            if base_engine:
                base_registry.append(registry_run(base_engine, folder))
    med = lambda rows, i: statistics.median(r[i] for r in rows)
    print(f"medians of {runs} alternating runs, each pinned to core 0")
    names = ["lstrlenA, 11 bytes / strlen", "lstrlenA, 64 KB / strlen", "QueryPerformanceCounter / clock_gettime",
             "MultiByteToWideChar, 11 bytes / mbstowcs"]
    for i, name in enumerate(names):
        print(f"{name:42s} {med(layer, i):10.1f} ns  plain {med(plain, i):9.1f} ns  "
              f"(+{med(layer, i) - med(plain, i):.1f} ns, x{med(layer, i) / med(plain, i):.2f})"
              + (f"  base {med(base_layer, i):9.1f} ns" if base_layer else ""))
    print(f"registry: 3,000 writes {med(registry, 0):8.1f} ms, 3,000 reads {med(registry, 1):7.1f} ms, "
          f"store {med(registry, 2) / 1024:.0f} KB")
    if base_registry:
        print(f"base    : 3,000 writes {med(base_registry, 0):8.1f} ms, 3,000 reads {med(base_registry, 1):7.1f} ms, "
              f"store {med(base_registry, 2) / 1024:.0f} KB")


if __name__ == "__main__":
    main()
