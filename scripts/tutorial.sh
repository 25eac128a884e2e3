#!/usr/bin/env bash
# Plays the whole tutorial of a new guest by taps in a real window on a virtual display, against a
# fresh local server, from an empty storage: the first battle, the skill training, the guardian
# draw, the quest lesson, the fusion, the next quest, the name entry, the sealed gate, the closing
# words and the trap lesson of the fifth quest, back in the village. Each tap goes where the
# lesson's arrow points, timed on the game's log; a shot of each step goes to build/shots/tutorial/.
# Usage: scripts/tutorial.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
source scripts/lib/play.sh
window_build
out=build/shots/tutorial
rm -f "$out"/*.png
window_start "$out"
# step_shot PATTERN NAME [SECONDS]: plays on until the line, lets what it opened come to rest, shoots.
step_shot()
{
    play_until "$1" "${3:-60}"
    settle
    shot "$2"
}

# Another player who played lately, for the ally pick of the next quest.
make_player Takumi

# ---- the first battle ----
wait_log 'addScene :: sceneName >> LandingScene' 60
wait_still 10
shot 01-login
tap 480 365
started=$_window_log_line
play_until 'DialogPanel :: showDialog' 60
wait_since "$started" 'closeLoading :: the loading overlay is gone' 30
settle
shot 02-first-words
play_until 'openInput :: lesson >> 1\.1$' 60
shot 03-first-move
play_until 'openInput :: lesson >> 1\.3$' 60
shot 04-first-skill
play_until 'QuestResult :: waits for a tap >> reward' 300
shot 05-first-reward

# ---- the skill training: the profile sign, the skill page, the skill, its training ----
step_shot 'points at >> btnProfile ' 06-village-profile-sign
step_shot 'points at >> btnSkill ' 07-profile-skill-tab
step_shot 'points at >> skill ' 08-skill-page
step_shot 'points at >> btnTrain ' 09-skill-training

# ---- the guardian draw in the treasure shop ----
step_shot 'points at >> btnPayment ' 10-village-treasure-sign
step_shot 'points at >> guardianBox ' 11-treasure-shop
step_shot 'DrawPanel :: listen :: waits for a tap' 12-guardian-drawn

# ---- the quest lesson: the board's one row, the preparation's guardian, the battle ----
step_shot 'points at >> btnQuest ' 13-village-quest-sign
step_shot 'points at >> quest3 ' 14-board-quest-3
step_shot 'points at >> btnChange ' 15-preparation
step_shot 'points at >> cell ' 16-guardian-picker
step_shot 'points at >> btnStart ' 17-preparation-with-guardian
PLAY_AUTO_OFF=1
play_until 'openInput :: lesson >> 4\.52$' 120
shot 18-quest-lesson
play_until 'QuestResult :: waits for a tap >> reward' 300
PLAY_AUTO_OFF=""
shot 19-quest-lesson-reward

# ---- the guardian fusion ----
step_shot 'points at >> btnGuardian ' 20-village-guardian-sign
step_shot 'points at >> cell ' 21-guardian-panel
step_shot 'points at >> btnAdd ' 22-fusion-page
step_shot 'points at >> cell ' 23-fusion-material
step_shot 'points at >> btnFusion ' 24-fusion-ready
play_until 'fusion :: waits for a tap >> skills' 60
shot 25-fusion-show
# (A guardian that learns a skill shows it before the result, on a tap of its own.)
step_shot 'showFusionResult :: ' 26-fusion-result

# ---- the next quest, with an ally, in auto mode ----
step_shot 'points at >> quest4 ' 27-board-quest-4
play_until 'enableInput >> FriendListPanel' 60
answer_popups
settle
shot 28-ally-pick
_play_tap_until 276 262 'enableInput >> BattlePreparation'
wait_log 'enableInput >> BattlePreparation' 30
settle
shot 29-preparation
_play_tap_until 480 574 'startQuest :: '
play_until 'QuestResult :: waits for a tap >> reward' 600
shot 30-next-quest-reward

# ---- the name entry ----
play_until 'addScene :: sceneName >> LandingScene' 60
answer_popups
settle
shot 31-name-entry
tap 480 405
for _ in $(seq 1 20); do
    key BackSpace
done
type 'Hayate'
settle
shot 32-name-typed
tap 480 505

# ---- the sealed gate: the story banner, the first quest, then the closing words ----
step_shot 'addScene :: sceneName >> BattleScene' 33-sealed-gate-battle 120
play_until 'QuestResult :: waits for a tap >> reward' 600
shot 34-sealed-gate-reward
play_until 'addScene :: sceneName >> MainScene' 60
step_shot ':: waits :: OK >> ' 35-closing-words
play_until 'answer :: no popup waits' 60
answer_popups
settle
shot 36-village-after-the-words

# ---- the trap lesson of the fifth quest, from the board ----
tap 107 261
wait_log 'enableInput >> QuestPanel' 30
settle
shot 37-board-categories
tap 480 197
settle
shot 38-board-forest
tap 480 197
wait_log 'enableInput >> FriendListPanel' 30
settle
_play_tap_until 276 262 'enableInput >> BattlePreparation'
wait_log 'enableInput >> BattlePreparation' 30
settle
_play_tap_until 480 574 'startQuest :: '
PLAY_AUTO_OFF=1
play_until 'openInput :: lesson >> 8\.12$' 120
shot 39-trap-lesson-trap
step_shot 'openInput :: lesson >> 8\.15$' 40-trap-lesson-orb 120
play_until 'QuestResult :: waits for a tap >> reward' 600
PLAY_AUTO_OFF=""
shot 41-trap-lesson-reward
play_until 'afterEntry :: the village takes input' 60
answer_popups
settle
shot 42-village-at-the-end
echo "shots in $out"
