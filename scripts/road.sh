#!/usr/bin/env bash
# Walks the game's screens by taps in a real window on a virtual display against a fresh local
# server, and saves what a player sees at each step under build/shots/road-walk/. The walk is made
# of parts, scripts/road/NN-*.sh, played in their order; each starts from a state of its own (a
# new guest, or one the server's test seeding call puts where the part begins). Every tap waits on
# the game's log (what waits for a tap, and where), never on the clock.
# Usage: scripts/road.sh [part ...]   (a part by its name without number, e.g. first-lesson)
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
source scripts/lib/play.sh
window_build
out=build/shots/road-walk
export WINDOW_SERVER_ARGS=--test-seeding
rm -f "$out"/*.png

parts=()
for file in scripts/road/[0-9][0-9]-*.sh; do
    name="$(basename "$file" .sh)"
    name="${name#[0-9][0-9]-}"
    if [ "$#" -eq 0 ] || [[ " $* " == *" $name "* ]]; then
        parts+=("$file")
    fi
done
[ "${#parts[@]}" -gt 0 ] || { echo "road: no part named $*" >&2; exit 1; }

# One server and display for the whole walk; each part restarts the game as it needs
# (begin_seeded in scripts/lib/play.sh).
window_start "$out"
for file in "${parts[@]}"; do
    echo "road: $(basename "$file" .sh)"
    source "$file"
done
echo "shots in $out"
