#!/usr/bin/env bash
# Builds the sanitizer variant (AddressSanitizer with LeakSanitizer, and
# UndefinedBehaviorSanitizer) in build-asan and runs its unit tests through
# CTest. What third-party libraries keep until exit is listed in
# tests/lsan.supp; the test setup hands it to LeakSanitizer.
# Usage: scripts/test-sanitize.sh [extra ctest options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-asan
"$root/scripts/install-deps.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=ON >/dev/null
fi
cmake --build "$build" --target unit_tests -- -j2
cd "$build"
ctest --output-on-failure -j2 -R '^unit\.' "$@"
