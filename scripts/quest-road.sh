#!/usr/bin/env bash
# Builds the game and its end-to-end tests, then plays the quest road headless against the local
# game server started in-process, with the game's log on stdout, on the game's own screens and by
# taps: a new guest's first lesson (dialogs, the battle lesson, a cut scene, the reward), the next
# quest with an ally from the board, its spawn pools and two battles in auto mode, a lost battle,
# and an unfinished quest offered again at the next start (resumed, or declined).
# Usage: scripts/quest-road.sh [gtest filter]   (default: every case of the road)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target tessaroc_e2e_tests

# No window and no sound device; every log line of the game is echoed to stdout.
export SDL_VIDEODRIVER=dummy
export SDL_AUDIODRIVER=dummy
export TESSAROC_TEST_LOG=1
exec build/dev/tests/tessaroc_e2e_tests --gtest_filter="${1:-QuestRoadTest.*}"
