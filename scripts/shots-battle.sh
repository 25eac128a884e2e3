#!/usr/bin/env bash
# Plays the first quest's battle in a real window on a virtual display: a new guest signs in
# against a fresh local server, the game's developer switch "--demo battle" starts the first quest
# through the quest runner (the village does not exist yet), the opening words are tapped through,
# and the battle lesson is followed: the intro, the first turn with its lit cells and the lesson's
# words, the arrow on the cell to go to, the move. Saves what a player sees under
# build/shots/battle/.
# Usage: scripts/shots-battle.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/battle

# A cell's centre on the stage: the field starts at (30, 90), cells are 100 x 90.
cell() { echo "$((30 + $1 * 100 + 50)) $((90 + $2 * 90 + 45))"; }
# Taps the middle of the stage until a log line matches (the story's words, one tap a line).
tap_until_log()
{
    local pattern="$1" seconds="${2:-60}" deadline=$((SECONDS + ${2:-60})) n=0
    while ! tail -n +"$((_window_log_line + 1))" "$WINDOW_RUN/game.log" | grep -q -E -- "$pattern"; do
        [ "$SECONDS" -lt "$deadline" ] || _window_fail "no log line matching '$pattern' in ${seconds}s"
        sleep 0.1
        n=$((n + 1))
        [ $((n % 12)) -ne 0 ] || tap 480 320
    done
    wait_log "$pattern" 5
}

# Taps through the lesson's words: the OK of a message box high on the stage or in its middle.
tap_words()
{
    local n
    for ((n = 0; n < ${1:-3}; n++)); do
        sleep 1
        tap 470 236
        sleep 0.3
        tap 470 406
    done
}

window_start "$out" --demo battle
wait_log 'ScreenDemo :: open >> battle' 60
tap_until_log 'build :: no atlas, creating it from the movie >> VazavUvode.BattleScene|addScene :: sceneName >> BattleScene' 90
wait_log 'VazavUvode.BattleScene' 30

# The intro: the background fades in and the banner slides across.
sleep 1.2
shot 01-intro

# The lesson's first turn: the cells the hero can reach are lit, the arrow on the one to go to.
wait_log 'BattleManager :: enableInput' 30
sleep 1.5
shot 02-turn-lit-cells
tap_words 1
sleep 0.5
shot 03-lesson-arrow
tap $(cell 4 3)
sleep 2.5
shot 04-moved

# The lesson's words after the move, then the arrow over its skill (the bar's third icon).
tap_words 1
sleep 0.5
shot 05-skill-arrow
tap 377 597
sleep 0.8
shot 06-skill-mask-targets
tap_words 3
tap $(cell 5 3)
tap_words 1
sleep 0.4
shot 07-cut-in
sleep 0.5
shot 08-effect
# The turn order's words, then the second skill (the bar's second icon) on a marked foe.
tap_until_log 'BattleManager :: enableInput' 60
tap_words 2
sleep 0.5
shot 09-second-skill-arrow
tap 289 597
sleep 0.8
tap $(cell 5 3)
tap $(cell 6 1)
sleep 0.6
shot 10-second-effect
# The last words; then the lesson is over and auto plays the battle out.
tap_words 2
tap 908 597
wait_log 'BattleManager :: end' 120 || true
sleep 1
shot 11-end
