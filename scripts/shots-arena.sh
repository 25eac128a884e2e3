#!/usr/bin/env bash
# Shows the arena in a real window on a virtual display and saves what a player sees under
# build/shots/arena/: the arena home, the challenge list, the preparation against a drawn bronze
# opponent, the forfeit's question and its defeat scene, the challenge list it leads back to, the
# reward exchange with a material missing, and the leaderboard. Every screen is reached by taps
# from the village; the server's test seeding call first puts the new guest past the lessons at
# level 30 with two of the first offer's three materials.
# Usage: scripts/shots-arena.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/arena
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

# The arena tabs' centres (tabs 164 wide from x 24, 172 apart, over the frame) and a row's centre
# in the challenge list (rows 137 high, 12 apart, from y 132).
tab() { echo $((24 + 82 + $1 * 172)) 36; }
row() { echo 480 $((132 + 68 + $1 * 149)); }

# A new guest, then past the lessons with what the arena needs.
window_start "$out" --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
seed '"completed": [1, 2, 3, 4], "level": 30, "pal": 120, "items": [1900099, 1900100]'
window_restart --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
sleep 4

# The village's arena sign: the home with the player's card and the empty ally card.
tap 108 519
wait_log 'ArenaPanel' 20
sleep 2
shot 01-arena-home

tap $(tab 1)
sleep 2
wait_still 10
shot 02-challenge-list

# Bronze: the opponent is drawn (its stamina charged) and the pager shows the player's sets.
log_mark
tap $(row 2)
wait_log 'arena/challenge' 20
sleep 3
shot 03-preparation

# Close asks whether to forfeit; Yes posts the loss and the defeat scene follows.
tap 910 36
sleep 1
shot 04-forfeit-question
tap "${YES_X:-400}" "${YES_Y:-400}"
wait_log 'arena/reward' 20
wait_log 'addScene :: sceneName >> ArenaResult' 30
sleep 3
shot 05-defeat

# OK: the village with the challenge list over it.
tap 480 558
wait_log 'addScene :: sceneName >> MainScene' 30
sleep 3
shot 06-back-to-the-list

# The reward exchange: the first offer's third material missing, dimmed, Claim off.
tap $(tab 2)
wait_log 'arena/claim/list' 20
sleep 2
shot 07-rewards

# The leaderboard of the server's players.
tap $(tab 3)
wait_log 'arena/top' 20
sleep 2
shot 08-leaderboard
_window_stop
