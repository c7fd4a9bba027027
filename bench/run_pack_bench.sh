#!/bin/sh
# Runs the animation-pack and map benchmarks, under Xvfb when there is no display.
# Usage: bench/run_pack_bench.sh [BUILD_DIR]
build=${1:-build}
bench="$build/bench/pack_bench"
if [ -z "$DISPLAY" ]; then
  exec xvfb-run -a sh -c "'$bench' frames && '$bench' map"
fi
"$bench" frames && "$bench" map
