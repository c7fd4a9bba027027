#!/usr/bin/env python3
"""Draws and synthesises the demo game's assets (standard library only).

    make_assets.py OUT_DIR

writes into OUT_DIR:
  frames/hero_NN.png  16 frames of the hero (4 directions x 4 steps), 32x48
  values.txt          one "dx dy" line per frame: where the frame's top-left
                      lies relative to the hero's feet
  materials/NN-*.png  the map's material library (map textures 1, 2, ...)
  layers.txt          the map's layers for `vxtool map`, built from world.txt
  data/music.wav      a looping tune (22050 Hz mono)
  data/coin.wav       the pick-up sound
  data/icon.ico       the window icon

The build turns frames/ into data/hero.pak with `vxtool vxpak` and
materials/ + layers.txt into data/world.map with `vxtool map`.
"""
import math
import random
import struct
import sys
import wave
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
TILE = 32


# ---------------------------------------------------------------- drawing

class Canvas:
    """An RGBA picture with a few antialiased primitives (4x4 supersampling)."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width, self.height = width, height
        self.pixels = [list(fill) for _ in range(width * height)]

    def blend(self, x, y, colour, coverage=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or coverage <= 0:
            return
        r, g, b, a = colour
        a = a / 255 * min(coverage, 1.0)
        p = self.pixels[y * self.width + x]
        out_a = a + p[3] / 255 * (1 - a)
        if out_a <= 0:
            return
        for i, c in enumerate((r, g, b)):
            p[i] = round((c * a + p[i] * p[3] / 255 * (1 - a)) / out_a)
        p[3] = round(out_a * 255)

    def shape(self, inside, box, colour):
        """Fills the pixels of `box` (x0, y0, x1, y1) for which inside(x, y) holds."""
        x0, y0, x1, y1 = (int(math.floor(v)) for v in box)
        for y in range(max(y0, 0), min(y1 + 1, self.height)):
            for x in range(max(x0, 0), min(x1 + 1, self.width)):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                self.blend(x, y, colour, hits / 16)

    def rect(self, x, y, w, h, colour):
        self.shape(lambda px, py: x <= px < x + w and y <= py < y + h, (x, y, x + w, y + h), colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        self.shape(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1,
                   (cx - rx, cy - ry, cx + rx, cy + ry), colour)

    def polygon(self, points, colour):
        def inside(px, py):
            hit = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def mirrored(self):
        out = Canvas(self.width, self.height)
        for y in range(self.height):
            for x in range(self.width):
                out.pixels[y * self.width + x] = list(self.pixels[y * self.width + self.width - 1 - x])
        return out

    def png(self):
        def chunk(kind, data):
            return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
        raw = b"".join(b"\0" + bytes(v for p in self.pixels[y * self.width:(y + 1) * self.width] for v in p)
                       for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def shade(colour, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in colour[:3]) + tuple(colour[3:])


# ---------------------------------------------------------------- the hero

SKIN, HAIR, SHIRT, TROUSERS, BOOTS, OUTLINE = (
    (250, 214, 170, 255), (90, 54, 30, 255), (214, 52, 48, 255), (44, 70, 150, 255),
    (70, 44, 28, 255), (30, 24, 24, 255))
DIRECTIONS = ("down", "left", "right", "up")


def hero_frame(direction, step):
    """One 32x48 frame; step 0..3 is the walk cycle (1 and 3 are strides)."""
    c = Canvas(32, 48)
    swing = (0, 3, 0, -3)[step]
    bob = 1 if step in (1, 3) else 0
    side = direction in ("left", "right")
    c.ellipse(16, 45, 10, 3, (0, 0, 0, 70))  # shadow
    # legs
    if side:
        c.rect(13 + swing, 32, 6, 12, TROUSERS)
        c.rect(13 - swing, 32, 6, 12, shade(TROUSERS, 0.8))
        c.rect(12 + swing, 41, 8, 4, BOOTS)
        c.rect(12 - swing, 41, 8, 4, shade(BOOTS, 0.8))
    else:
        c.rect(10, 32, 5, 12 - max(swing, 0), TROUSERS)
        c.rect(17, 32, 5, 12 - max(-swing, 0), TROUSERS)
        c.rect(9, 42 - max(swing, 0), 7, 3, BOOTS)
        c.rect(16, 42 - max(-swing, 0), 7, 3, BOOTS)
    # body and arms
    c.rect(8, 19 + bob, 16, 15, OUTLINE)
    c.rect(9, 20 + bob, 14, 13, SHIRT)
    c.rect(9, 30 + bob, 14, 2, (240, 200, 60, 255))  # belt
    if side:
        c.rect(14 - swing, 21 + bob, 5, 11, shade(SHIRT, 0.8))
        c.rect(14 - swing, 31 + bob, 5, 3, SKIN)
    else:
        c.rect(5, 21 + bob + swing // 2, 4, 10, shade(SHIRT, 0.85))
        c.rect(23, 21 + bob - swing // 2, 4, 10, shade(SHIRT, 0.85))
        c.rect(5, 30 + bob + swing // 2, 4, 3, SKIN)
        c.rect(23, 30 + bob - swing // 2, 4, 3, SKIN)
    # head
    c.ellipse(16, 12 + bob, 9, 9, OUTLINE)
    c.ellipse(16, 12 + bob, 8, 8, SKIN)
    if direction == "up":
        c.ellipse(16, 11 + bob, 8, 8, HAIR)
    else:
        c.ellipse(16, 7 + bob, 8, 5, HAIR)
        if direction == "down":
            c.rect(12, 12 + bob, 2, 3, OUTLINE)
            c.rect(18, 12 + bob, 2, 3, OUTLINE)
            c.rect(14, 17 + bob, 4, 1, (200, 90, 80, 255))
        else:
            eye = 19 if direction == "right" else 11
            c.rect(eye, 12 + bob, 2, 3, OUTLINE)
            c.rect(8 if direction == "right" else 17, 6 + bob, 7, 8, HAIR)
    return c


# ---------------------------------------------------------------- map materials

def noisy_tile(base, rng, speckle, amount=60):
    c = Canvas(TILE, TILE, base + (255,))
    for _ in range(amount):
        x, y = rng.randrange(TILE), rng.randrange(TILE)
        c.rect(x, y, 1 + rng.randrange(2), 1, speckle + (255,))
    return c


def grass(rng, base=(92, 168, 72)):
    c = noisy_tile(base, rng, shade(base, 1.18), 50)
    for _ in range(14):
        x, y = rng.randrange(2, TILE - 2), rng.randrange(3, TILE)
        c.rect(x, y - 3, 1, 3, shade(base, 0.75) + (255,))
    return c


def sand(rng):
    return noisy_tile((222, 196, 140), rng, (200, 172, 118), 80)


def water(rng):
    c = Canvas(TILE, TILE, (52, 112, 196, 255))
    for y in (6, 16, 26):
        for x in range(TILE):
            dy = round(1.5 * math.sin((x + y) / 5))
            c.blend(x, y + dy, (150, 200, 250, 255), 0.7)
    return c


def stone(rng):
    c = Canvas(TILE, TILE, (84, 84, 92, 255))
    for row, y in enumerate(range(0, TILE, 8)):
        offset = 8 if row % 2 else 0
        for x in range(-offset, TILE, 16):
            grey = 132 + rng.randrange(-14, 15)
            c.rect(x + 1, y + 1, 14, 6, (grey, grey, grey + 8, 255))
    return c


def bridge(rng):
    c = Canvas(TILE, TILE, (52, 112, 196, 255))
    for x in range(0, TILE, 8):
        c.rect(x + 1, 0, 6, TILE, (150, 100, 56, 255))
        c.rect(x + 1, 0, 1, TILE, (110, 70, 40, 255))
    c.rect(0, 2, TILE, 2, (90, 58, 34, 255))
    c.rect(0, TILE - 4, TILE, 2, (90, 58, 34, 255))
    return c


def tree(rng):
    c = Canvas(64, 80)
    c.ellipse(32, 75, 18, 5, (0, 0, 0, 80))
    c.rect(27, 46, 10, 29, (104, 66, 38, 255))
    c.rect(27, 46, 3, 29, (80, 50, 28, 255))
    for cx, cy, r, f in ((32, 30, 26, 0.7), (22, 34, 16, 0.85), (42, 34, 16, 0.85), (32, 22, 18, 1.0),
                         (26, 18, 10, 1.15), (38, 26, 9, 1.1)):
        c.ellipse(cx, cy, r, r * 0.9, shade((56, 136, 60), f) + (255,))
    return c


def flowers(rng):
    c = Canvas(TILE, TILE)
    for colour in ((240, 80, 90), (250, 220, 70), (240, 240, 250), (190, 110, 230)):
        x, y = rng.randrange(5, TILE - 5), rng.randrange(5, TILE - 5)
        c.rect(x, y + 2, 1, 5, (50, 120, 50, 255))
        for dx, dy in ((-2, 0), (2, 0), (0, -2), (0, 2)):
            c.ellipse(x + 0.5 + dx, y + 0.5 + dy, 1.8, 1.8, colour + (255,))
        c.ellipse(x + 0.5, y + 0.5, 1.3, 1.3, (250, 190, 40, 255))
    return c


def rock(rng):
    c = Canvas(TILE, TILE)
    c.ellipse(16, 26, 13, 4, (0, 0, 0, 70))
    c.polygon([(4, 26), (7, 14), (14, 7), (23, 9), (29, 18), (28, 27)], (112, 112, 120, 255))
    c.polygon([(9, 15), (14, 9), (21, 10), (17, 16)], (160, 160, 168, 255))
    return c


def star(size=24, colour=(255, 208, 40)):
    c = Canvas(size, size)
    centre, outer, inner = size / 2, size / 2 - 1, size / 5
    points = []
    for i in range(10):
        angle = -math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((centre + r * math.cos(angle), centre + 1 + r * math.sin(angle)))
    c.polygon(points, (160, 100, 10, 255))
    shrunk = [(centre + (x - centre) * 0.78, centre + 1 + (y - centre - 1) * 0.78) for x, y in points]
    c.polygon(shrunk, colour + (255,))
    c.ellipse(centre - 2, centre - 1, size / 10, size / 12, (255, 250, 210, 255))
    return c


# material file name, drawing, blocks the hero
MATERIALS = [
    ("01-grass", lambda r: grass(r), False),
    ("02-meadow", lambda r: grass(r, (76, 150, 64)), False),
    ("03-sand", sand, False),
    ("04-water", water, True),
    ("05-stone", stone, True),
    ("06-tree", tree, True),
    ("07-flowers", flowers, False),
    ("08-rock", rock, True),
    ("09-star", lambda r: star(), False),
    ("10-bridge", bridge, False),
]
GROUND = {".": 1, ",": 2, "=": 3, "~": 4, "#": 5, "b": 10}
# Decorations stand on grass; '+' is a star on sand.
DECORATIONS = {"T": (6, 1), "f": (7, 1), "r": (8, 1), "*": (9, 1), "+": (9, 3)}


def world_layers(rows):
    """Layer 1 ground tiles, layer 2 trees, flowers and rocks, layer 3 stars."""
    ground, things, stars = [], [], []
    for ty, row in enumerate(rows):
        for tx, ch in enumerate(row):
            x, y = tx * TILE, ty * TILE
            if ch in GROUND:
                ground.append((x, y, GROUND[ch], ""))
                continue
            ui, under = DECORATIONS[ch]
            ground.append((x, y, under, ""))
            if ui == 6:    # trees stand on their tile: trunk at the tile's bottom centre
                things.append((x - 16, y - 48, ui, "w" if (tx + ty) % 2 else ""))
            elif ui == 9:  # stars are centred on their tile
                stars.append((x + 4, y + 4, ui, ""))
            elif ui is not None:
                things.append((x, y, ui, "w" if tx % 2 else ""))
    return ground, things, stars


def layers_text(rows):
    lines = ["# Written by make_assets.py from world.txt: ground, decorations, stars.", "layers 3"]
    for layer in world_layers(rows):
        lines.append("layer")
        lines += [f"{x} {y} {ui} {flags}".rstrip() for x, y, ui, flags in layer]
    return "\n".join(lines) + "\n"


# ---------------------------------------------------------------- sound

RATE = 22050


def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2 ** ((n - 69) / 12)


def write_wav(path, samples):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767)))) for s in samples))


def music():
    """Eight seconds at 120 beats a minute: C, A minor, F, G; bass, arpeggio and a soft drum."""
    beat = RATE // 2
    chords = [(48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67))]
    out = [0.0] * (beat * 16)
    rng = random.Random(7)
    for bar, (bass, triad) in enumerate(chords):
        start = bar * 4 * beat
        for i in range(4 * beat):  # bass: a soft triangle per bar
            t = i / RATE
            phase = (t * note(bass)) % 1.0
            env = min(1.0, i / 400) * (0.55 + 0.45 * math.exp(-t * 1.5))
            out[start + i] += 0.22 * env * (4 * abs(phase - 0.5) - 1)
        for k in range(8):  # arpeggio in eighths
            n = triad[(0, 1, 2, 1, 0, 2, 1, 2)[k]] + 12
            at = start + k * beat // 2
            for i in range(beat // 2):
                t = i / RATE
                env = min(1.0, i / 60) * math.exp(-t * 6)
                out[at + i] += 0.16 * env * (math.sin(2 * math.pi * note(n) * t)
                                             + 0.3 * math.sin(4 * math.pi * note(n) * t))
        for k in range(4):  # a brushed drum on every beat
            at = start + k * beat
            for i in range(1200):
                out[at + i] += 0.06 * math.exp(-i / 250) * (rng.random() * 2 - 1)
    return out


def coin():
    out = []
    for n, length in ((83, 0.07), (88, 0.22)):
        for i in range(int(length * RATE)):
            t = i / RATE
            out.append(0.45 * math.exp(-t * 14) * (1 if math.sin(2 * math.pi * note(n) * t) >= 0 else -1))
    return out


# ---------------------------------------------------------------- icon

def icon():
    """A window icon: one 32x32 PNG image in an ICO directory."""
    png = star(32, (255, 190, 30)).png()
    return struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 0, 0, 1, 32, len(png), 22) + png


# ---------------------------------------------------------------- main

def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = Path(sys.argv[1])
    for folder in ("frames", "materials", "data"):
        (out / folder).mkdir(parents=True, exist_ok=True)

    values = []
    for d, direction in enumerate(DIRECTIONS):
        for step in range(4):
            (out / "frames" / f"hero_{d * 4 + step:02d}.png").write_bytes(hero_frame(direction, step).png())
            values.append("-16 -46")
    (out / "values.txt").write_text("\n".join(values) + "\n")

    rng = random.Random(2024)
    for name, draw, _ in MATERIALS:
        (out / "materials" / f"{name}.png").write_bytes(draw(rng).png())

    rows = [line for line in (HERE / "world.txt").read_text().splitlines() if line and not line.startswith(";")]
    (out / "layers.txt").write_text(layers_text(rows))

    write_wav(out / "data" / "music.wav", music())
    write_wav(out / "data" / "coin.wav", coin())
    (out / "data" / "icon.ico").write_bytes(icon())


if __name__ == "__main__":
    main()
