#!/usr/bin/env bash
# Shows the news banners, the task panel and the options window in a real window on a virtual
# display and saves what a player sees under build/shots/more/: the news the login opens (the
# play command's banners, served by the local asset server), the village of a player past the
# tutorial, the task panel opened from the village's task board (a goal reached with its Claim
# button, goals under way, a finished kind), the reward of a claim and the panel after it, and the
# options window from the village's gear button with the music switched off. The server runs with
# its test seeding call, through which the script gives the player its task progress between two
# runs of the game on the same storage.
# Usage: scripts/shots-more.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/more
export WINDOW_SERVER_ARGS="--test-seeding --news server/data/news.json"


# A new guest first, then past the lessons with tasks under way.
window_start "$out" --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
window_seed '"completed": [1, 2, 3, 4], "tasks": [{"t": 1, "s": 1, "v": 7}, {"t": 2, "s": 3, "v": 12}, {"t": 3, "s": 6, "v": 0}, {"t": 5, "s": 2, "v": 4}]'
window_restart --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
# The login's news come first, once per run.
wait_log 'NewsEventPanel :: show' 30
sleep 3
shot 01-news
tap 905 105
sleep 2
shot 02-village

# The village's task board.
tap 210 388
wait_log 'UIConverter :: build .*TaskItem|addPanel.*TaskPanel' 20
sleep 2
shot 03-tasks
# Claim the reached goal of the first row: the reward, then the row's next step.
tap 602 198
wait_log 'runQueue :: sname >> character/tasks/claim/1' 20
sleep 1.5
shot 04-task-claimed-reward
tap 480 467
sleep 1.5
shot 05-tasks-after-claim
tap 908 36
sleep 1.5

# The village's gear button.
tap 887 85
wait_log 'OptionPanel :: show' 20
sleep 1.5
shot 06-options
tap 679 237
sleep 1
shot 07-options-music-off
echo "shots in $out"
