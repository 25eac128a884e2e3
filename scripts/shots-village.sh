#!/usr/bin/env bash
# Shows the village hub in a real window on a virtual display and saves what a player sees under
# build/shots/village/: a new guest's village as the first lesson's quest opens over it, the
# second lesson's arrow with its words, and the village of a player past the tutorial with its
# badges and a free chest's prize reveal. The server runs with its test seeding call, through
# which the script moves the player on between runs of the game on the same storage.
# Usage: scripts/shots-village.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/village
export WINDOW_SERVER_ARGS=--test-seeding
# The village never rests (bobbing arrow, blinking badges), so the shots wait a fixed time instead.


# A new guest: the village comes in and the first lesson's quest opens over it at once.
window_start "$out" --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
wait_log 'startQuest :: 2' 30
sleep 2
sleep 1
shot 01-tutorial-first-quest

# The second lesson: the arrow on the player's house and its words.
window_seed '"completed": [2], "items": [1900001]'
window_restart --demo village
# The first lesson's quest was left open: the login offers it again, and No lets it go.
wait_log 'account/login' 30
sleep 3
sleep 1
tap 575 407
wait_log 'addScene :: sceneName >> MainScene' 60
sleep 3
sleep 1
shot 02-tutorial-arrow-message
# Both words read: the arrow bobs over the player's house, the only sign that reacts.
tap 480 407
sleep 1
tap 480 407
sleep 1.5
shot 03-tutorial-arrow

# Past the tutorial, with friend points to spend: the village with its badges and countdowns.
window_seed '"completed": [1, 2, 3, 4], "pal": 400'
window_restart --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
sleep 3
sleep 1
shot 04-village

# The wooden chest: the prize reveal, then the village again with the chest's countdown.
tap 628 575
wait_log 'runQueue :: sname >> character/freechest/draw' 20
sleep 4
sleep 1
shot 05-free-chest-prize
tap 100 560
sleep 1.5
sleep 1
shot 06-village-after-draw
echo "shots in $out"
