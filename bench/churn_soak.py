#!/usr/bin/env python3
"""Churn soak: every object family created, used and destroyed over and over
for a minute, to show that memory, GL objects and file descriptors stay flat.

Each frame (60 a second) makes PER_FRAME objects of every family, uses each
once and destroys it: texture texts (a new font size each time), bitmap-font
texts, input boxes, image objects, textures, pack files, animation packs
(loadvxpak + loadpic) and sound streams. Every 5 s the game reports its
resident memory, the live GL textures and display lists among the first
names and its open descriptors; at the end the script prints the samples and
the growth from the first sample (after warm-up) to the last, per object made.
Needs Xvfb; a figure, never a pass or fail.

    bench/churn_soak.py build-rel [--seconds 60] [--per-frame 4]
"""
import argparse
import base64
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from xvfb_display import virtual_display  # noqa: E402

GAME = """
local ffi = require("ffi")
ffi.cdef[[
unsigned char glIsTexture(unsigned texture);
unsigned char glIsList(unsigned list);
void glDeleteTextures(int n, const unsigned *textures);
int fcntl(int fd, int cmd, ...);
]]
local C = ffi.C
local name = ffi.new("unsigned[1]")
local function delete_texture(t) name[0] = t C.glDeleteTextures(1, name) end
local function sample(seconds, made)
  local textures, lists = 0, 0
  for n = 1, 50000 do
    if C.glIsTexture(n) ~= 0 then textures = textures + 1 end
    if C.glIsList(n) ~= 0 then lists = lists + 1 end
  end
  local fds = 0
  for fd = 0, 4095 do if C.fcntl(fd, 1) ~= -1 then fds = fds + 1 end end
  local f = io.open("/proc/self/statm")
  local _, resident = f:read("*n", "*n")
  f:close()
  print(string.format("sample %d %d %d %d %d %d", seconds, made, resident * 4, textures, lists, fds))
end

C_引擎_创建("soak", 60, 320, 240, true, true, true, "", false)
BASS_Init()
local made, frame, start = 0, 0, C_取运行时间()
local next_sample = 0
function 屏幕逻辑() end
function 屏幕渲染()
  frame = frame + 1
  for i = 1, PER_FRAME do
    made = made + 1
    local size = 10 + made % 200
    local t = C_纹理字创建("黑体", size, true, 0)
    C_纹理字显示(t, 10, 10, "中文" .. made, -1)
    C_纹理字销毁(t)
    local f = C_创建文字("宋体", size, false, false, true)
    C_文字显示(f, 10, 40, "中文" .. made, -1)
    C_文字销毁(f)
    local b = C_输入创建(200, 30, "宋体", 16, false, false, true, false, false, false, 0, -1, -1, true)
    C_输入加入(b, "中文abc" .. made)
    C_输入显示(b, 10, 70, -1)
    C_输入销毁(b)
    local img = C_图创建L("img.png", false)
    C_图缩放(img, 48, 48)
    C_图销毁(img)
    delete_texture(loadimg("img.png", 0))
    local p = Init_pack()
    Create_pack(p, "soak.pak")
    WriteText_pack(p, "entry", "text " .. made)
    Save_pack(p)
    Close_pack(p)
    local h, n, s, e = loadvxpak("anim.pak")
    delete_texture(loadpic(h, s[1], e[1], 0))
    BASS_StreamFree(BASS_StreamCreateFile("tone.wav"))
  end
  local seconds = (C_取运行时间() - start) / 1000
  if seconds >= next_sample then
    sample(next_sample, made)
    next_sample = next_sample + 5
    if next_sample > SECONDS then os.exit(0) end
  end
end
"""


def png(width, height, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = (b"\0" + bytes(rgb) * width) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def wav(seconds=0.2, rate=44100):
    frames = int(seconds * rate)
    data = b"".join(struct.pack("<hh", v, v) for v in ((i % 100) * 300 - 15000 for i in range(frames)))
    return (b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack("<IHHIIHH", 16, 1, 2, rate, rate * 4, 4, 16)
            + b"data" + struct.pack("<I", len(data)) + data)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", type=Path)
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--per-frame", type=int, default=4)
    args = parser.parse_args()
    engine = (args.build / "src" / "vxengine").resolve()
    vxtool = (args.build / "tools" / "vxtool").resolve()

    with tempfile.TemporaryDirectory() as tmp, virtual_display():
        folder = Path(tmp)
        (folder / "img.png").write_bytes(png(64, 64, (200, 100, 50)))
        (folder / "tone.wav").write_bytes(wav())
        frames = folder / "frames"
        frames.mkdir()
        (frames / "1.png").write_bytes(png(16, 16, (0, 255, 0)))
        subprocess.run([vxtool, "vxpak", frames, "-o", folder / "anim.pak"], check=True, capture_output=True)
        source = f"SECONDS = {args.seconds}\nPER_FRAME = {args.per_frame}\n" + GAME
        (folder / "main.lua").write_bytes(source.encode("gbk"))

        read_fd, write_fd = os.pipe()
        items = [str(write_fd), base64.b64encode(str(folder / "none").encode()).decode(),
                 base64.b64encode(str(folder).encode()).decode()]
        env = {**os.environ, "VX_NONINTERACTIVE": "1", "SDL_AUDIODRIVER": "dummy"}
        proc = subprocess.Popen(["taskset", "-c", "0", engine, *items], cwd=folder, pass_fds=[write_fd],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        os.close(write_fd)
        with os.fdopen(read_fd, "rb") as editor:
            output = editor.read().decode("gbk", errors="replace")
        proc.wait(timeout=args.seconds + 120)

    samples = [list(map(int, m)) for m in re.findall(r"sample (\d+) (\d+) (\d+) (\d+) (\d+) (\d+)", output)]
    if len(samples) < 3:
        print(output)
        sys.exit("the game gave too few samples")
    print(f"{'s':>4} {'objects/family':>15} {'RSS MB':>8} {'textures':>9} {'lists':>6} {'fds':>4}")
    for seconds, made, rss, textures, lists, fds in samples:
        print(f"{seconds:>4} {made:>15} {rss / 1024:>8.1f} {textures:>9} {lists:>6} {fds:>4}")
    first, last = samples[1], samples[-1]  # the first 5 s warm caches up
    made = last[1] - first[1]
    print(f"from {first[0]} s to {last[0]} s: {made} objects of each of 8 families; "
          f"RSS {(last[2] - first[2]) / 1024:+.1f} MB ({(last[2] - first[2]) * 1024 / max(made, 1):+.0f} bytes "
          f"per object of each family), textures {last[3] - first[3]:+d}, display lists {last[4] - first[4]:+d}, "
          f"descriptors {last[5] - first[5]:+d}")


if __name__ == "__main__":
    main()
