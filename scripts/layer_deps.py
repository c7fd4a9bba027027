#!/usr/bin/env python3
"""Prints the folder dependency graph of src/ and tools/ from the #include lines.

For every folder (src/NAME, tools/NAME, and src/compat/win32 on its own):
the folders it includes and how many #include lines point there; then the
cycles between folders; then the edges that point up the layers or out of a
sealed folder, with the lines that make them. The layers, lowest first:

    winconst, libload < codec, textbase, compat/win32 < platform < format < gl < script < engine < features < boot < tools

where features are text, image, pack, sound, util and compat. compat/win32,
the Windows library the engine loads at run time, is sealed: it may include
only itself (its host table among it) and winconst, Windows' shared
numbers. A folder that does not exist is simply absent. As a report the exit status is 0; with
--check (the build and the tests run it) nothing is printed while there is no
cycle and no upward edge, otherwise the report goes to standard error and the
exit status is 1.

Usage: scripts/layer_deps.py [--check] [REPO_ROOT]
"""
import collections
import contextlib
import io
import pathlib
import re
import sys

LAYERS = [
    ["winconst", "libload"],
    ["codec", "textbase", "compat/win32"],
    ["platform"],
    ["format"],
    ["gl"],
    ["script"],
    ["engine"],
    ["text", "image", "pack", "sound", "util", "compat"],
    ["boot"],
    ["tools"],
]
LAYER_NAMES = ["winconst/libload", "codec/textbase/compat-win32", "platform", "format", "gl", "script", "engine", "features", "boot", "tools"]
# Folders inside a folder that are folders of their own, and sealed folders
# with the only folders they may include.
NESTED = {"compat/win32"}
SEALED = {"compat/win32": {"winconst"}}
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def layer_of(folder):
    """The layer index of a folder ("tools/x" is in the tools layer), or None."""
    name = "tools" if folder.startswith("tools/") else folder
    for index, members in enumerate(LAYERS):
        if name in members:
            return index
    return None


def nested_or_top(parts):
    """"compat/win32" for parts under a nested folder, else the first part."""
    two = "/".join(parts[:2])
    return two if len(parts) > 2 and two in NESTED else parts[0]


def folder_of(path, src):
    """The folder a file belongs to: "engine" for src/engine/..., "tools/vxtool" for tools/vxtool/..."""
    if path.is_relative_to(src):
        return nested_or_top(path.relative_to(src).parts)
    parts = path.relative_to(src.parent).parts
    return "/".join(parts[:2])


def included_folder(target, including_file, root, src_folders):
    """The folder an #include "target" line reaches, or None for headers outside src/ and tools/."""
    beside = including_file.parent / target
    if beside.is_file():
        return folder_of(beside.resolve(), root / "src")
    parts = pathlib.PurePosixPath(target).parts
    # Headers that src/CMakeLists.txt generates into the build tree still name their folder.
    if parts[0] in src_folders:
        return nested_or_top(parts)
    return None


def source_files(root):
    for top in ("src", "tools"):
        base = root / top
        if not base.is_dir():
            continue
        for path in sorted(base.rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file() and len(path.relative_to(base).parts) > 1:
                yield path


def read_graph(root):
    src_folders = {p.name for p in (root / "src").iterdir() if p.is_dir()}
    edges = collections.defaultdict(collections.Counter)  # folder -> Counter(folder -> lines)
    lines = collections.defaultdict(list)  # (from, to) -> ["file:line -> target"]
    folders = set()
    for path in source_files(root):
        origin = folder_of(path.resolve(), root / "src")
        folders.add(origin)
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = included_folder(match.group(1), path, root, src_folders)
            if target is None or target == origin:
                continue
            edges[origin][target] += 1
            lines[(origin, target)].append(f"{path.relative_to(root)}:{number} -> {match.group(1)}")
    return sorted(folders), edges, lines


def strongly_connected(folders, edges):
    """Tarjan's algorithm: the groups of folders that reach each other."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges[v]):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in folders:
        if v not in index:
            visit(v)
    return sorted(groups)


def where_of(folder):
    layer = layer_of(folder)
    return LAYER_NAMES[layer] if layer is not None else "no layer"


def report(root):
    """Prints the report; true when it found a cycle or an upward edge."""
    folders, edges, lines = read_graph(root)
    nodes = sorted(set(folders) | {t for targets in edges.values() for t in targets})

    print(f"Folder dependencies of src/ and tools/ ({root}), from #include lines")
    print("folder -> included folder (lines)\n")
    for folder in nodes:
        where = where_of(folder)
        targets = ", ".join(f"{t} ({n})" for t, n in sorted(edges[folder].items()))
        print(f"  {folder:22} [{where}] -> {targets or '(nothing)'}")

    print("\nCycles (folders that include each other, directly or through others):")
    groups = strongly_connected(nodes, edges)
    if not groups:
        print("  none")
    for group in groups:
        print("  each of these reaches every other: " + ", ".join(group))
        pairs = [(a, b) for a in group for b in group if a < b and b in edges[a] and a in edges[b]]
        if pairs:
            print("  of them, these include each other directly (lines each way):")
        for a, b in pairs:
            print(f"      {a} <-> {b} ({edges[a][b]} / {edges[b][a]})")

    print("\nEdges that point up the layers (" + " < ".join(LAYER_NAMES) + ") or out of a sealed folder:")
    upward = [(a, b) for a in nodes for b in sorted(edges[a])
              if (layer_of(a) is not None and layer_of(b) is not None and layer_of(b) > layer_of(a))
              or (a in SEALED and b not in SEALED[a])]
    if not upward:
        print("  none")
    for a, b in upward:
        print(f"  {a} [{LAYER_NAMES[layer_of(a)]}] -> {b} [{where_of(b)}] ({edges[a][b]})")
        for line in lines[(a, b)]:
            print(f"      {line}")
    print(f"\n{len(nodes)} folders, {sum(len(t) for t in edges.values())} folder edges, "
          f"{len(groups)} cycle group(s), {len(upward)} upward edge(s)")
    return bool(groups or upward)


def check(root):
    """1 (and the report on standard error) when a cycle or an upward edge exists."""
    text = io.StringIO()
    with contextlib.redirect_stdout(text):
        found = report(root)
    if not found:
        return 0
    sys.stderr.write(text.getvalue())
    sys.stderr.write("layer_deps: the folders must include only their own layer and the layers below it, "
                     "and a sealed folder only the folders it may\n")
    return 1


def main():
    args = sys.argv[1:]
    checking = "--check" in args
    args = [a for a in args if a != "--check"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parent.parent)
    try:
        if checking:
            return check(root.resolve())
        report(root.resolve())
    except OSError as error:
        print(f"layer_deps: {error}", file=sys.stderr)
        return 1 if checking else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
