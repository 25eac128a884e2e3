#!/usr/bin/env bash
# Walks a whole quest's road by taps in a real window on a virtual display against a fresh local
# server, and saves what a player sees at each step under build/shots/road-walk/: a new guest from
# the login through the first lesson's dialogs, its battle lesson, the cut scene and the result
# back to the village; then, the player moved past the lessons by the server's test seeding call,
# a quest from the quest board through the ally pick, the preparation, the battle in auto mode
# and the result. Every tap waits on the game's log (what waits for a tap, and where), never on
# the clock.
# Usage: scripts/road.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
source scripts/lib/play.sh
window_build
out=build/shots/road-walk
export WINDOW_SERVER_ARGS=--test-seeding
rm -f "$out"/*.png

# ---- a new guest and the first lesson ----
window_start "$out"
wait_log 'addScene :: sceneName >> LandingScene' 60
wait_still 10
shot 01-login
tap 480 365
started=$_window_log_line
# The village sends the new guest straight into the first quest: its opening words, seen once
# the login's loading overlay has faded away.
play_until 'DialogPanel :: showDialog' 60
wait_since "$started" 'closeLoading :: the loading overlay is gone' 30
settle
shot 02-first-dialog
play_until 'addScene :: sceneName >> BattleScene' 60
play_until 'openInput :: lesson >> 1\.1$' 60
shot 03-lesson-first-move
play_until 'openInput :: lesson >> 1\.3$' 60
shot 04-lesson-skill
play_until 'openInput :: lesson >> 1\.13$' 120
shot 05-lesson-done
play_until 'CutScene :: waits for a tap' 180
shot 06-cut-scene
play_until 'QuestResult :: waits for a tap' 120
shot 07-result
play_until 'QuestResult :: waits for a tap >> reward' 60
shot 08-reward
play_until 'addScene :: sceneName >> MainScene' 60
settle
shot 09-village-after-the-lesson

# ---- a quest from the board, with an ally ----
seed '"completed": [1, 2, 3, 4]'
make_player Takumi
window_restart
wait_log 'addScene :: sceneName >> LandingScene' 60
wait_still 10
tap 480 365
# Past the lessons but still under the default name: the village sends the player to the name
# entry first, with its words.
play_until 'addScene :: sceneName >> LandingScene' 60
answer_popups
settle
shot 10-name-entry
tap 480 405
for _ in $(seq 1 20); do
    key BackSpace
done
type 'Hayate'
tap 480 505
play_until 'afterEntry :: the village takes input' 60
# The login's notices over the village, if any.
answer_popups
settle
shot 11-village
tap 107 261
wait_log 'enableInput >> QuestPanel' 30
settle
shot 12-board-categories
tap 480 197
settle
shot 13-board-quests
tap 480 197
wait_log 'enableInput >> FriendListPanel' 30
settle
shot 14-ally-pick
_play_tap_until 276 262 'enableInput >> BattlePreparation'
wait_log 'enableInput >> BattlePreparation' 30
settle
shot 15-preparation
_play_tap_until 480 574 'startQuest :: '
play_until 'DialogPanel :: showDialog' 60
settle
shot 16-quest-dialog
play_until 'addScene :: sceneName >> BattleScene' 60
# This quest's battle is the trap lesson's: the shot at its first step.
play_until 'openInput :: lesson >> (0|8\.12)$' 60
shot 17-battle
play_until 'QuestResult :: waits for a tap >> reward' 300
shot 18-quest-reward
play_until 'afterEntry :: the village takes input' 60
settle
shot 19-village-after-the-quest
echo "shots in $out"
