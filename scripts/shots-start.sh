#!/usr/bin/env bash
# Plays the start of the game in a real window on a virtual display, from an empty storage against
# a fresh local server, and saves what a player sees under build/shots/start/: the loading overlay
# and the login scene.
# Usage: scripts/shots-start.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
window_start build/shots/start

# The overlay is up while the movies load.
wait_log 'GameMobile :: loadSwf'
# The line comes before the overlay's first frame is on the screen.
sleep 0.5
shot 01-loading

wait_log 'addScene :: sceneName >> LandingScene'
wait_still 10
shot 02-login
