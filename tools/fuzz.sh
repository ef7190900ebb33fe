#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer (with AddressSanitizer and UBSan) and runs each
# for a while, from its seed files and what earlier runs kept.
#   tools/fuzz.sh                 every target, 60 s each
#   tools/fuzz.sh 600 plist atlas  those targets, 600 s each
# Crashing inputs land in build-fuzz/crashes/<target>/; once mended, keep each one in
# tests/fuzz/regressions/<target>/, which the normal test run replays.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
BEDTIME_PACKAGES+=(clang libclang-rt-14-dev)
bedtime_install_deps

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(plist skeleton_json atlas particle stored_settings picture script)

dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBEDTIME_FUZZ=ON -DBEDTIME_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target $(printf 'fuzz_%s ' "${targets[@]}")

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for target in "${targets[@]}"; do
  corpus=$dir/corpus/$target
  crashes=$dir/crashes/$target
  mkdir -p "$corpus" "$crashes"
  while IFS= read -r seed; do
    [ -f "$seed" ] && cp -n "$seed" "$corpus/" 2>/dev/null || true
  done < "$dir/fuzz-seeds/$target.txt"
  echo "== $target: ${seconds} s"
  "$dir/tests/fuzz/fuzz_$target" "$corpus" "tests/fuzz/regressions/$target" -max_total_time="$seconds" \
    -artifact_prefix="$crashes/" -print_final_stats=1 -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    2>&1 | grep -E "Done [0-9]+ runs|stat::number_of_executed_units|ERROR|SUMMARY|Test unit written" || true
done
