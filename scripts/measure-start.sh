#!/usr/bin/env bash
# Measures how long the game takes from its start to the login scene in a real window on a virtual
# display (the moment of the log line "GameStage :: addScene :: sceneName >> LandingScene"): a cold
# start from an empty storage and a warm start (the second start on that storage), each several
# times, and prints every run and the medians in milliseconds.
# Usage: scripts/measure-start.sh [RUNS]     (5 by default; WINDOW_GAME picks another build)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${1:-5}"
if [ -z "${WINDOW_GAME:-}" ]; then
    scripts/install-deps.sh --tools
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)" --target tessaroc tessaroc-server
fi

out=build/measure-start
rm -rf "$out"
mkdir -p "$out"
line='GameStage :: addScene :: sceneName >> LandingScene'

# One start of the game on a storage folder; prints the milliseconds to the login scene.
one_start()
(
    source scripts/lib/window.sh
    WINDOW_STORAGE="$1"
    window_start "$2" >/dev/null
    while ! grep -q -- "$line" "$WINDOW_RUN/game.log"; do
        _window_alive "$WINDOW_GAME_PID" || _window_fail "the game ended before the login scene"
        sleep 0.005
    done
    echo $((($(date +%s%N) - WINDOW_GAME_STARTED) / 1000000))
)

median()
{
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

cold=()
warm=()
for i in $(seq 1 "$runs"); do
    storage="$(mkdir -p "$out/storage-$i" && cd "$out/storage-$i" && pwd)"
    cold+=("$(one_start "$storage" "$out/cold-$i")")
    warm+=("$(one_start "$storage" "$out/warm-$i")")
    echo "measure-start: run $i: cold ${cold[-1]} ms, warm ${warm[-1]} ms"
done
echo "measure-start: median of $runs: cold $(median "${cold[@]}") ms, warm $(median "${warm[@]}") ms"
