#!/usr/bin/env python3
"""Checks that private headers are included only by the code that owns them.

A folder may keep a header to itself: its state, which other folders reach
only through the functions of its public headers. For each such header the
table below names the paths that may include it: the owning folder and that
folder's own unit tests, which look inside it. Every source and header under
src/, tools/, tests/, bench/ and fuzz/ is read for #include lines; an include
of a private header from anywhere else is printed to standard error with its
file and line, and the exit status is 1. Nothing is printed when all is well.

Usage: scripts/private_headers.py [REPO_ROOT]
"""
import pathlib
import re
import sys

# Private header (as included) -> path prefixes (from the repository root)
# of the files that may include it.
PRIVATE = {
    "engine/engine_state.h": ("src/engine/", "tests/unit/engine_"),
}
SCANNED = ["src", "tools", "tests", "bench", "fuzz"]
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def violations(root):
    """(file, line number, header) for every include of a private header by a file that may not."""
    found = []
    for top in SCANNED:
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            name = path.relative_to(root).as_posix()
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match or match.group(1) not in PRIVATE:
                    continue
                if not name.startswith(PRIVATE[match.group(1)]):
                    found.append((name, number, match.group(1)))
    return found


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    found = violations(root)
    for name, number, header in found:
        allowed = " or ".join(PRIVATE[header])
        print(f"{name}:{number}: includes {header}, which only {allowed}* may include", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
