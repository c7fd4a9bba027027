#!/usr/bin/env bash
# Builds the sanitizer variant (AddressSanitizer with LeakSanitizer, and
# UndefinedBehaviorSanitizer) in build-sanitize and runs its unit tests and the
# game test of hostile calls into the Windows layer (the real engine) through
# CTest: the "sanitize" presets of CMakePresets.json. What third-party
# libraries keep until exit is listed in tests/lsan.supp; the test setup hands
# it to LeakSanitizer.
# Usage: scripts/test-sanitize.sh [extra ctest options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
cd "$root"
if [ ! -f build-sanitize/build.ninja ]; then
  cmake --preset sanitize >/dev/null
fi
cmake --build --preset sanitize -- -j2
ctest --preset sanitize "$@"
