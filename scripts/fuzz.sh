#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while
# (default 60 s). Not part of CI.
# Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVX_FUZZ=ON -DVX_SANITIZE=ON >/dev/null
fi
cmake --build "$build" --target archive_load_fuzz decompress_fuzz -- -j2
for target in archive_load_fuzz decompress_fuzz; do
  corpus=$build/corpus-$target
  mkdir -p "$corpus"
  echo "== $target for ${seconds}s"
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 "$corpus" 2>&1 | tail -n 3
done
