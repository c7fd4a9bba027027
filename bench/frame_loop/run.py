#!/usr/bin/env python3
"""Frame-loop benchmark: an empty game at 60 frames a second for 10 s, on
vxengine and on LÖVE 11 with a sleep-paced loop, under the same Xvfb.

Prints for each: frames, measured rate, mean and standard deviation of the
frame intervals, their 99th percentile and maximum, and CPU seconds used
during the measured span (user + system of all the process's threads, read
by the game itself with getrusage, in microseconds). Both processes are
pinned to core 0. With --runs the two take turns, so that load from
elsewhere on the machine hits both alike, and medians are shown as well.
Needs Xvfb and love.

    bench/frame_loop/run.py --engine build/src/vxengine [--seconds 10] [--runs 1]
"""
import argparse
import base64
import os
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
from xvfb_display import virtual_display  # noqa: E402

# Both games time the start of every frame with a monotonic clock and print
# "begin" at the first frame and the intervals (ms) and the CPU seconds of
# the span when it is over.
CPU_CLOCK = """
local ffi = require("ffi")
ffi.cdef[[
struct vx_timespec { int64_t tv_sec; int64_t tv_nsec; };
int clock_gettime(int clock, struct vx_timespec* t);
struct vx_rusage { int64_t user_s, user_us, system_s, system_us; int64_t rest[14]; };
int getrusage(int who, struct vx_rusage* usage);
]]
local ts, usage = ffi.new("struct vx_timespec"), ffi.new("struct vx_rusage")
local function now()
  ffi.C.clock_gettime(1, ts)
  return tonumber(ts.tv_sec) + tonumber(ts.tv_nsec) * 1e-9
end
local function cpu()
  ffi.C.getrusage(0, usage)
  return tonumber(usage.user_s + usage.system_s) + tonumber(usage.user_us + usage.system_us) * 1e-6
end
"""

VX_GAME = CPU_CLOCK + """
C_引擎_创建("bench", 60, 640, 480, true, true, true, "", false)
local times, first, cpu_start, done = {}, nil, 0, false
function 屏幕逻辑()
  if done then return end
  local t = now()
  if not first then first, cpu_start = t, cpu() print("begin") end
  times[#times + 1] = t
  if t - first >= SECONDS then
    done = true
    local parts = {}
    for i = 2, #times do parts[#parts + 1] = string.format("%.3f", (times[i] - times[i - 1]) * 1000) end
    print(string.format("cpu %.6f intervals ", cpu() - cpu_start) .. table.concat(parts, " "))
  end
end
function 屏幕渲染() 清屏(0xFF000000) end
"""

LOVE_CONF = """
function love.conf(t)
  t.window.title = "bench"
  t.window.width = 640
  t.window.height = 480
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
"""

LOVE_MAIN = CPU_CLOCK + """
local times, first, cpu_start, done = {}, nil, 0, false
function love.update()
  if done then return end
  local t = love.timer.getTime()
  if not first then first, cpu_start = t, cpu() print("begin") io.stdout:flush() end
  times[#times + 1] = t
  if t - first >= SECONDS then
    done = true
    local parts = {}
    for i = 2, #times do parts[#parts + 1] = string.format("%.3f", (times[i] - times[i - 1]) * 1000) end
    print(string.format("cpu %.6f intervals ", cpu() - cpu_start) .. table.concat(parts, " "))
    io.stdout:flush()
  end
end
function love.draw() end
-- Sleep-paced loop at 60 frames a second.
function love.run()
  local step, next_time = 1 / 60, love.timer.getTime()
  return function()
    love.event.pump()
    for name in love.event.poll() do
      if name == "quit" then return 0 end
    end
    love.update()
    love.graphics.origin()
    love.graphics.clear(0, 0, 0)
    love.draw()
    love.graphics.present()
    next_time = next_time + step
    local now = love.timer.getTime()
    if next_time > now then love.timer.sleep(next_time - now) else next_time = now end
  end
end
"""


class Output:
    """Collects a child's output lines from a file descriptor."""

    def __init__(self, fd, encoding):
        self.lines, self.encoding = [], encoding
        self.changed = threading.Condition()
        threading.Thread(target=self._read, args=(fd,), daemon=True).start()

    def _read(self, fd):
        with os.fdopen(fd, "rb") as stream:
            for raw in stream:
                with self.changed:
                    self.lines.append(raw.decode(self.encoding, errors="replace"))
                    self.changed.notify_all()

    def wait_for(self, word, timeout):
        deadline = time.monotonic() + timeout
        with self.changed:
            while True:
                for line in self.lines:
                    if word in line:
                        return line
                if time.monotonic() > deadline:
                    raise RuntimeError(f"no {word!r} in output: {self.lines[-5:]}")
                self.changed.wait(0.1)


def measure(command, output, proc, seconds):
    output.wait_for("begin", 30)
    line = output.wait_for("intervals", seconds + 30)
    proc.terminate()
    proc.wait(timeout=30)
    cpu = float(line.split("cpu", 1)[1].split()[0])
    intervals = [float(v) for v in line.split("intervals", 1)[1].split()]
    wall = sum(intervals) / 1000
    return {
        "frames": len(intervals) + 1,
        "rate": len(intervals) / (sum(intervals) / 1000),
        "mean_ms": statistics.fmean(intervals),
        "stddev_ms": statistics.pstdev(intervals),
        "p99_ms": sorted(intervals)[int(len(intervals) * 0.99)],
        "max_ms": max(intervals),
        "cpu_s": cpu,
        "cpu_per_s": cpu / wall,
    }


def pin():
    os.sched_setaffinity(0, {0})


def run_vxengine(engine, folder, seconds):
    source = VX_GAME.replace("SECONDS", str(seconds))
    (folder / "main.lua").write_bytes(source.encode("gbk"))
    read_fd, write_fd = os.pipe()
    items = [str(write_fd), base64.b64encode(b"/no-library").decode(), base64.b64encode(str(folder).encode()).decode()]
    proc = subprocess.Popen([engine, *items], cwd=folder, pass_fds=[write_fd], preexec_fn=pin,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            env=dict(os.environ, VX_NONINTERACTIVE="1"))
    os.close(write_fd)
    return measure(engine, Output(read_fd, "gbk"), proc, seconds)


def run_love(folder, seconds):
    (folder / "conf.lua").write_text(LOVE_CONF)
    (folder / "main.lua").write_text(LOVE_MAIN.replace("SECONDS", str(seconds)))
    read_fd, write_fd = os.pipe()
    proc = subprocess.Popen(["love", str(folder)], stdout=write_fd, stderr=subprocess.DEVNULL, preexec_fn=pin)
    os.close(write_fd)
    return measure("love", Output(read_fd, "utf-8"), proc, seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--engine", required=True)
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--runs", type=int, default=1)
    args = parser.parse_args()
    engine = os.path.abspath(args.engine)
    results = []
    with virtual_display():
        with tempfile.TemporaryDirectory() as tmp:
            for run in range(args.runs):
                for name, measure_one in (("vxengine", lambda d: run_vxengine(engine, d, args.seconds)),
                                          ("love 11", lambda d: run_love(d, args.seconds))):
                    folder = Path(tmp) / f"{name.replace(' ', '')}-{run}"
                    folder.mkdir()
                    results.append((name, measure_one(folder)))
    print(f"empty game, target 60 fps, {args.seconds} s, Xvfb + llvmpipe")
    print(f"{'':10} {'frames':>7} {'rate':>7} {'mean ms':>8} {'stddev ms':>10} {'p99 ms':>7} {'max ms':>7} "
          f"{'CPU s':>6} {'CPU/s':>6}")
    for name, r in results:
        print(f"{name:10} {r['frames']:7d} {r['rate']:7.2f} {r['mean_ms']:8.3f} {r['stddev_ms']:10.3f} "
              f"{r['p99_ms']:7.2f} {r['max_ms']:7.2f} {r['cpu_s']:6.3f} {r['cpu_per_s']:6.3f}")
    if args.runs > 1:
        cpu = {n: statistics.median(r["cpu_per_s"] for m, r in results if m == n) for n in ("vxengine", "love 11")}
        ratios = [a["cpu_per_s"] / b["cpu_per_s"] for (_, a), (_, b) in zip(results[::2], results[1::2])]
        print(f"median CPU/s: vxengine {cpu['vxengine']:.4f}, love 11 {cpu['love 11']:.4f}; vxengine / love per run "
              f"{statistics.median(ratios):.2f} ({min(ratios):.2f}-{max(ratios):.2f})")


if __name__ == "__main__":
    sys.exit(main())
