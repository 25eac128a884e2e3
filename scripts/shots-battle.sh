#!/usr/bin/env bash
# Plays the first quest's battle in a real window on a virtual display: a new guest signs in
# against a fresh local server, the game's developer switch "--demo battle" starts the first quest
# through the quest runner as the village does, the opening words are tapped through, and the
# battle lesson is followed: the intro, the first turn with its lit cells and the lesson's words,
# the arrow on the cell to go to, the move, the skill and its effect, the second skill, and auto
# to the end. Every tap waits on the game's log line that says what waits for it. Saves what a
# player sees under build/shots/battle/.
# Usage: scripts/shots-battle.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
source scripts/lib/play.sh
window_build
out=build/shots/battle

window_start "$out" --demo battle
wait_log 'ScreenDemo :: open >> battle' 60
play_until 'addScene :: sceneName >> BattleScene' 90

# The intro: the background fades in and the banner slides across.
sleep 1.2
shot 01-intro

# The lesson's first turn: the cells the hero can reach are lit, its words over them.
play_until ':: waits :: OK >> ' 30
shot 02-turn-lit-cells
# The words read: the arrow on the cell to go to.
play_until 'openInput :: lesson >> 1\.1$' 30
shot 03-lesson-arrow
play_until ':: waits :: OK >> ' 30
shot 04-moved

# The lesson's words after the move, then the arrow over its skill.
play_until 'openInput :: lesson >> 1\.3$' 30
shot 05-skill-arrow
play_until ':: waits :: OK >> ' 30
shot 06-skill-mask-targets
# The foe tapped, its words read: the attack's cut-in and effect.
play_until 'openInput :: lesson >> 1\.8$' 60
shot 07-second-skill-arrow
play_until 'openInput :: lesson >> 1\.13$' 60
shot 08-lesson-over
# The lesson is over and auto plays the battle out.
play_until 'BattleManager :: end' 180
shot 09-end
