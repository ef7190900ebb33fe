#!/usr/bin/env bash
# Builds under ThreadSanitizer and runs what delivers host callbacks from another thread: the
# host bridge and app shell tests, the desktop host's script tests, and a short monkey.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh
bedtime_install_deps

dir=build-tsan
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBEDTIME_THREAD_SANITIZE=ON -DBEDTIME_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$(nproc)" --target game_tests host_tests monkey

export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(pwd)/tools/tsan-suppressions.txt"
"$dir/game_tests" --gtest_filter='HostBridge*:AppShell*:HostCallbacks*'
"$dir/host_tests" --gtest_filter='*Callback*:*Script*:*Road*'
"$dir/tests/monkey/monkey" --events "${1:-2000}" --seed 7 --check-memory 0
echo "ThreadSanitizer: clean"
