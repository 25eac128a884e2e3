#!/usr/bin/env bash
# Plays the game's front door in a real window on a virtual display, from an empty storage against
# a fresh local server, and saves what a player sees under build/shots/landing/: the login scene,
# the guest start, the name entry with a name typed on the keyboard, and what follows it.
#
# A new guest meets the name entry only at the tutorial's naming step, which the village opens;
# the run asks the game to open it (--open-scene) as soon as the guest stands in the village.
# Usage: scripts/shots-landing.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
window_start build/shots/landing --open-scene LandingScene:input

wait_log 'addScene :: sceneName >> LandingScene' 60
wait_still 10
shot 01-login

# Start: the guest account and its character are made, the village comes, then the name entry.
tap 480 365
wait_log 'addScene :: sceneName >> MainScene' 60
wait_log 'addScene :: sceneName >> LandingScene' 30
wait_still 10
shot 02-name-entry

# The field holds a suggestion: the player clears it and types a name.
tap 480 405
for _ in $(seq 1 20); do
    key BackSpace
done
type 'Hayate'
sleep 0.5
shot 03-name-typed

# A refused character shows its notice and is not taken.
type '!'
sleep 0.3
shot 04-refused-character

tap 480 505
wait_log 'addScene :: sceneName >> MainScene' 30
# The village never rests (its lesson's arrow bobs): the shot waits by the clock.
sleep 3
shot 05-after-the-name
grep -q 'rename :: the name was refused' "$WINDOW_RUN/game.log" && {
    echo "shots-landing: the server refused the name" >&2
    exit 1
}
echo "shots-landing: done"
