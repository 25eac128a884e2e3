#!/usr/bin/env bash
# Shows the screens at the end of a quest's road in a real window on a virtual display, each in a
# run of its own from an empty storage against a fresh local server, and saves what a player sees
# under build/shots/results/: the quest result with a sample reward (its level-up, its rewards),
# the cut scene's five pictures, and the prize reveal of a sample prize. The game's developer switch
# --demo opens each one once a new guest, past the lessons on the game's side, is in the village.
# Usage: scripts/shots-results.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/results

# The quest result of a player past the lessons: the title and the XP, the level-up, the rewards.
window_start "$out" --demo result
wait_log 'addScene :: sceneName >> QuestResult' 60
sleep 4
shot 01-result-levelup
tap 480 200
sleep 1.5
wait_still 10
shot 02-result-rewards
_window_stop

# The cut scene: each picture once it has faded in (its tap hint keeps moving), then a tap.
window_start "$out" --demo cutscene
wait_log 'addScene :: sceneName >> CutScene' 60
for n in 1 2 3 4 5; do
    sleep 2
    shot "0$((n + 3))-cutscene-$n"
    tap 480 300
done
wait_log 'addScene :: sceneName >> MainScene' 20
_window_stop

# The prize reveal: the machine at work, then the prize with its banner and name.
window_start "$out" --demo draw
wait_log 'ScreenDemo :: open >> draw' 60
sleep 1.0
shot 09-draw-machine
sleep 3
wait_still 10
shot 10-draw-prize
