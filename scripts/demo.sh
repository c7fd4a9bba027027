#!/usr/bin/env bash
# Installs what is missing, builds what the demo needs (the engine, vxtool,
# the demo's scripts and assets and the packaged demo
# build/examples/demo-packaged/vxdemo; no tests or benchmarks), and plays
# the demo game from its folder in debug mode (its debug output on this
# terminal). The game needs a
# display: on a desktop it opens the game window; without one, run it in a
# virtual X display with `xvfb-run -a scripts/demo.sh`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

no_display() {
  cat >&2 <<MESSAGE
scripts/demo.sh: $1, so the game window cannot open.
Play the demo on a desktop, or run it in a virtual X display:

    xvfb-run -a scripts/demo.sh

(The game is built; xvfb-run comes with the package xvfb, which
scripts/install-deps.sh installs.)
MESSAGE
  exit 1
}

"$root/scripts/install-deps.sh"
VX_BUILD_TARGETS="vxengine vxtool example_demo example_demo_packaged" "$root/scripts/build.sh" "$root/build"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  no_display "there is no display (DISPLAY is not set)"
fi
if [ -n "${DISPLAY:-}" ] && command -v xdpyinfo >/dev/null && ! xdpyinfo >/dev/null 2>&1; then
  no_display "the display $DISPLAY cannot be opened"
fi
exec "$root/build/tools/vxtool" run "$root/build/examples/demo" --lib "$root/build/src/vxlib" --lib "$root/build/examples/demolib"
