#!/usr/bin/env bash
# Configures (once, with the "default" preset of CMakePresets.json) and builds
# the project with Ninja.
# Usage: scripts/build.sh [BUILD_DIR] [extra cmake options...]
# VX_BUILD_TARGETS="a b" builds only those targets (and what they need).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
shift || true
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" --preset default "$@" >/dev/null
fi
targets=()
for t in ${VX_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" "${targets[@]}" -- -j2
