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
rm -f "$out"/*.png

# The local social network of the walk (a part signs in to it with ROAD_SOCIAL): the player's
# account there with friends who play and friends to invite, and the users the server knows by
# their tokens. Its tokens are a stand-in's, written for each walk and kept beside its shots.
social="$PWD/$out/social"
rm -rf "$social"
mkdir -p "$social"
cat >"$social/users.json" <<'JSON'
{"users": [{"uid": "7001", "name": "Mika", "accessToken": "mika-social-token-0001"}]}
JSON
cat >"$social/account.json" <<'JSON'
{"user": {"id": "7001", "name": "Mika"}, "accessToken": "mika-social-token-0001",
 "friends": [{"id": "7002", "name": "Ren Takeda", "installed": true},
             {"id": "7003", "name": "Sato Yui"}, {"id": "7004", "name": "Haruki Mori"},
             {"id": "7005", "name": "Aoi Kudo"}]}
JSON
export ROAD_SOCIAL="$social/account.json"
export WINDOW_SERVER_ARGS="--test-seeding --social $social/users.json"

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
