#!/usr/bin/env bash
# Builds the game, the local server and the test suite, then runs every test.
# Usage: scripts/test.sh [preset]   (preset: dev (default), ci, asan, release)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-dev}"
scripts/install-deps.sh

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"

# Tests run headless and silent: no window, no sound device.
export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
if [ "$preset" = "asan" ]; then
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
fi
ctest --test-dir "build/$preset" --output-on-failure -j "$(nproc)" --timeout 300
