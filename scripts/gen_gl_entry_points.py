#!/usr/bin/env python3
"""Writes src/platform/gl_entry_points.inc: one line per OpenGL function the
engine, its tests and benches call, `VX_GL_FUNCTION(return type, name,
(parameters), (arguments))`, taken from the installed GL/gl.h. Rerun it when
code starts calling a GL function that is not listed yet (the link then fails
on that name). The Windows library (src/compat/win32) is not counted: it
reaches GL through the engine.

Usage: scripts/gen_gl_entry_points.py [SOURCE_ROOT]
"""
import re
import sys
from pathlib import Path

root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).parent.parent)
used = set()
for folder in ("src", "tests", "bench", "tools"):
    for f in (root / folder).rglob("*.c*"):
        if "compat/win32" in f.as_posix() or f.suffix not in (".c", ".cpp", ".cc"):
            continue
        used |= set(re.findall(r"\b(gl[A-Z][A-Za-z0-9]*)\s*\(", f.read_text(errors="replace")))

text = re.sub(r"/\*.*?\*/", " ", Path("/usr/include/GL/gl.h").read_text(errors="replace"), flags=re.S)
proto = re.compile(r"GLAPI\s+([^;{}()]*?)\s*GLAPIENTRY\s+(gl\w+)\s*\(([^;]*?)\)\s*;", re.S)
lines = []
for ret, name, params in proto.findall(text):
    if name not in used:
        continue
    used.discard(name)
    params = " ".join(params.split())
    names = [] if params in ("", "void") else [re.search(r"(\w+)\s*(\[\])?$", p.strip()).group(1)
                                               for p in params.split(",")]
    lines.append(f"VX_GL_FUNCTION({' '.join(ret.split())}, {name}, ({params}), ({', '.join(names)}))")
out = root / "src" / "platform" / "gl_entry_points.inc"
out.write_text("// Written by scripts/gen_gl_entry_points.py from GL/gl.h.\n" + "\n".join(sorted(lines, key=lambda l: l.split(", ")[1])) + "\n")
print(f"{len(lines)} functions; not in GL/gl.h: {' '.join(sorted(used))}")
