#!/usr/bin/env bash
# Shows the options window and the task panel in a real window on a virtual display and saves what
# a player sees under build/shots/more/: the village of a player past the tutorial, the task
# panel opened from the village's task board (a goal reached with its Claim button, goals under
# way, a finished kind), the panel after the claim, and the options window from the status bar
# with the music switched off. The server runs with its test seeding call, through which the
# script gives the player its task progress between two runs of the game on the same storage.
# Usage: scripts/shots-more.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/more
export WINDOW_SERVER_ARGS=--test-seeding

seed()
{
    local account
    account="$(grep -o 'character/create :: account [0-9]*' "$WINDOW_RUN/server.log" | head -n 1 | tr -dc '0-9')"
    [ -n "$account" ] || _window_fail "no account in the server's log"
    local reply
    reply="$(curl -sf -X POST "http://127.0.0.1:$WINDOW_PORT/__test/seed" -H 'Content-Type: application/json' \
        -d "{\"account\": $account, \"requestId\": \"seed-$(date +%s%N)\", $1}")" || true
    grep -q '"data"' <<<"$reply" || _window_fail "the seeding call failed: $reply"
}

# A new guest first, then past the lessons with tasks under way.
window_start "$out" --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
seed '"completed": [1, 2, 3, 4], "tasks": [{"t": 1, "s": 1, "v": 7}, {"t": 2, "s": 3, "v": 12}, {"t": 3, "s": 6, "v": 0}, {"t": 5, "s": 2, "v": 4}]'
window_restart --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
sleep 3
shot 01-village

# The village's task board.
tap 210 388
wait_log 'UIConverter :: build .*TaskItem|addPanel.*TaskPanel' 20
sleep 2
shot 02-tasks
# Claim the reached goal of the first row: the reward, then the row's next step.
tap 602 198
wait_log 'runQueue :: sname >> character/tasks/claim/1' 20
sleep 1.5
shot 03-task-claimed-reward
tap 480 420
sleep 1.5
shot 04-tasks-after-claim
tap 905 72
sleep 1.5

# The status bar's options button.
tap 868 34
wait_log 'addPanel.*OptionPanel|OptionPanel' 20
sleep 1.5
shot 05-options
tap 656 343
sleep 1
shot 06-options-music-off
echo "shots in $out"
