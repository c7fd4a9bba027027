#!/usr/bin/env bash
# Builds the LuaJIT the engine links: Debian's own source package of the
# version Debian ships as binary, with the 32-bit call-frame layout
# (LUAJIT_DISABLE_GC64), so that its bytecode is the format every 32-bit
# LuaJIT writes and reads — the format of games made by the Windows tools.
#
# Usage: scripts/build-luajit.sh OUT_DIR
# Writes OUT_DIR/include (the C headers), OUT_DIR/lib/libluajit.a and
# OUT_DIR/bin/luajit, and OUT_DIR/built (the version built). A second run with
# the same version does nothing: the source is fetched and built once per
# build tree.
#
# The source comes through apt (scripts/debian-source.sh); the system's apt
# configuration and its `luajit` are left as they are.
set -euo pipefail

out=${1:?usage: build-luajit.sh OUT_DIR}
mkdir -p "$out"
out=$(cd "$out" && pwd)

fail() {
  echo "vxengine: cannot build LuaJIT: $*" >&2
  exit 1
}

command -v make >/dev/null || fail "'make' is missing (Debian: scripts/install-deps.sh installs it)"
. "$(dirname "$0")/debian-source.sh"

# The version of Debian's binary package, so that the engine runs what the
# system's `luajit` runs, only with the other frame layout.
version=$(debian_binary_source_version libluajit-5.1-2)

if [ -f "$out/built" ] && [ "$(cat "$out/built")" = "$version" ]; then
  exit 0
fi

debian_source_setup "$out/apt"
source_dir="$out/source"
debian_source_unpack "$out/apt" luajit "$version" "$source_dir"

echo "build-luajit: building LuaJIT $version with the 32-bit frame layout" >&2
make -C "$source_dir" -j2 BUILDMODE=static XCFLAGS=-DLUAJIT_DISABLE_GC64 \
  >"$out/build.log" 2>&1 || fail "make failed (see $out/build.log)"

rm -rf "$out/include" "$out/lib" "$out/bin"
mkdir -p "$out/include" "$out/lib" "$out/bin"
for header in lua.h lualib.h lauxlib.h luaconf.h lua.hpp luajit.h; do
  cp "$source_dir/src/$header" "$out/include/"
done
cp "$source_dir/src/libluajit.a" "$out/lib/"
cp "$source_dir/src/luajit" "$out/bin/"
echo "$version" > "$out/built"
