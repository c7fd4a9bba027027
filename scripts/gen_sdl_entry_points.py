#!/usr/bin/env python3
"""Writes src/platform/sdl_entry_points.inc: one line per SDL2 function the
engine calls, `VX_SDL_FUNCTION(return type, name, (parameters), (arguments))`,
taken from the installed SDL2 headers. Rerun it when code starts calling an
SDL function that is not listed yet (the link then fails on that name).

Usage: scripts/gen_sdl_entry_points.py [SOURCE_ROOT]
"""
import re
import subprocess
import sys
from pathlib import Path

# Defined in sdl_library.cpp itself: they do not load SDL (hints set before it
# loads are kept and handed over when it does).
BY_HAND = {"SDL_Quit", "SDL_QuitSubSystem", "SDL_WasInit", "SDL_SetHint"}
root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent)
headers = Path(subprocess.run(["pkg-config", "--variable=includedir", "sdl2"],
                              capture_output=True, text=True, check=True).stdout.strip()) / "SDL2"
used = set()
for folder in ("src", "tests", "bench"):
    for f in (root / folder).rglob("*.c*"):
        if "sdl_library" in f.name:
            continue
        used |= set(re.findall(r"\b(SDL_[A-Za-z0-9_]+)\s*\(", f.read_text(errors="replace")))

text = " ".join((headers / h.name).read_text(errors="replace") for h in headers.glob("SDL*.h"))
text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
for alias, target in re.findall(r"#define\s+(SDL_\w+)\s+(SDL_\w+)\s*$", text, flags=re.M):
    if alias in used:   # e.g. SDL_BlitSurface is SDL_UpperBlit
        used.discard(alias)
        used.add(target)
proto = re.compile(r"extern\s+DECLSPEC\s+([^;{}()]*?)\s*SDLCALL\s+(SDL_\w+)\s*\(([^;]*?)\)\s*;", re.S)
lines = []
for ret, name, params in proto.findall(text):
    if name not in used or name in BY_HAND:
        continue
    used.discard(name)
    params = " ".join(params.split())
    if "..." in params:
        sys.exit(f"{name} takes variable arguments: forward it by hand")
    names = [] if params in ("", "void") else [
        re.search(r"(\w+)\s*(\[\])?$", p.strip()).group(1) for p in params.split(",")]
    ret = " ".join(ret.replace("SDL_PRINTF_VARARG_FUNC(1)", "").split())
    lines.append(f"VX_SDL_FUNCTION({ret}, {name}, ({params}), ({', '.join(names)}))")
out = root / "src" / "platform" / "sdl_entry_points.inc"
out.write_text("// Written by scripts/gen_sdl_entry_points.py from the SDL2 headers.\n" + "\n".join(sorted(lines, key=lambda l: l.split(",")[1])) + "\n")
print(f"{len(lines)} functions; macros, inline or by hand: {' '.join(sorted(used))}")
