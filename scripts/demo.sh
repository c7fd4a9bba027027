#!/usr/bin/env bash
# Installs what is missing, builds, and runs the example game from its folder
# in debug mode, with debug output on this terminal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh" "$root/build"
exec "$root/build/tools/vxtool" run "$root/build/examples/hello"
