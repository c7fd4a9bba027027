#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer, UBSan and
# LeakSanitizer on) and runs each for a while, then lists what each found.
# Not part of CI.
#
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
#   SECONDS  time each target runs (default 60)
#   TARGET   only these targets (default: every one in fuzz/CMakeLists.txt)
#
# Corpora grow in build-fuzz/corpus/TARGET (seeded from fuzz/seeds/TARGET,
# the image fixtures and sounds made with sox); inputs that crash, leak, hang or run out of memory
# are kept as build-fuzz/findings/TARGET/{crash,leak,timeout,oom}-*. Replay
# one with: build-fuzz/fuzz/TARGET FILE. The exit status is 1 when anything
# was found.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
build=$root/build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" --preset fuzz "${launcher[@]}" >/dev/null
fi

if [ $# -gt 0 ]; then
  targets=("$@")
else
  mapfile -t targets < <(sed -n '/set(VX_FUZZ_TARGETS/,/)/p' "$root/fuzz/CMakeLists.txt" |
    tr ' ()' '\n\n\n' | grep '_fuzz$')
fi
cmake --build "$build" --target "${targets[@]}" -- -j2

# Seeds: the inputs kept in fuzz/seeds/TARGET, the image fixtures for the
# image readers, short sounds for the sound target.
seed() {
  local target=$1 corpus=$2
  [ -n "$(ls -A "$corpus")" ] && return
  [ -d "$root/fuzz/seeds/$target" ] && cp "$root/fuzz/seeds/$target"/* "$corpus"/
  case $target in
    image_decode_fuzz|bmp_decode_fuzz|tga_decode_fuzz|ico_decode_fuzz|window_icon_fuzz|loadpic_fuzz)
      cp "$root"/tests/fixtures/images/*.{bmp,tga,ico,png,jpg,gif} "$corpus"/ 2>/dev/null || true
      # The image target reads its first byte as the choice of signature.
      if [ "$target" = image_decode_fuzz ]; then
        for f in "$corpus"/*; do { printf '\0'; cat "$f"; } > "$f.seed" && mv "$f.seed" "$f"; done
      fi ;;
    sound_fuzz)
      if command -v sox >/dev/null; then
        for ext in wav ogg flac mp3; do
          sox -n -r 8000 -c 2 "$corpus/tone.$ext" synth 0.05 sine 440 2>/dev/null || true
        done
      fi ;;
  esac
}

# Undefined behaviour stops a run and is kept as a crash, as memory errors are.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
declare -A found rate runs what
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  findings=$build/findings/$target
  mkdir -p "$corpus" "$findings"
  seed "$target" "$corpus"
  echo "== $target for ${seconds}s"
  log=$build/findings/$target.log
  "$build/fuzz/$target" -max_total_time="$seconds" -max_len=65536 -timeout=25 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" >"$log" 2>&1 || true
  grep -E '^(==[0-9]+==ERROR|SUMMARY|stat::number_of_executed_units|stat::average_exec_per_sec)' "$log" | head -n 6 || true
  runs[$target]=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rate[$target]=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)
  found[$target]=$(cd "$findings" && ls -1 2>/dev/null | tr '\n' ' ')
  what[$target]=$(grep -m1 '^SUMMARY' "$log" | sed 's/^SUMMARY: //' || true)
done

echo
printf '%-22s %12s %10s  %s\n' target runs runs/s 'findings (kept from every run so far)'
status=0
for target in "${targets[@]}"; do
  printf '%-22s %12s %10s  %s\n' "$target" "${runs[$target]:-?}" "${rate[$target]:-?}" "${found[$target]:-none}"
  [ -n "${what[$target]}" ] && printf '%-22s this run: %s\n' '' "${what[$target]}"
  [ -n "${found[$target]}" ] && status=1
done
echo "(logs: $build/findings/TARGET.log)"
exit $status
