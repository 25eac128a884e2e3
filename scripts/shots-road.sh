#!/usr/bin/env bash
# Walks a quest's road in a real window on a virtual display against a fresh local server and saves
# what a player sees under build/shots/road/: the quest board's categories, a category's quests,
# the ally pick with a server player on offer, the battle preparation, and the quest once it has
# started. The village is not built yet, so the game's developer switch --demo road takes a new
# guest past the tutorial and opens the board the way the village will.
# Usage: scripts/shots-road.sh
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --tools
cmake --preset release >/dev/null
cmake --build --preset release -j 5 --target tessaroc tessaroc-server

source scripts/lib/window.sh
# The NEW tags and the time texts blink with the shared pulse: the board never comes to rest, so
# each shot waits a fixed time instead.
out=build/shots/road

window_start "$out" --demo road
wait_log 'ScreenDemo :: open >> board' 60
sleep 2
shot 01-board-categories
# The third category row (the village outskirts: quests 2 and 3).
tap 480 477
sleep 1.5
shot 02-board-quests
# Its second quest, the first one of the game: the ally pick opens.
tap 480 470
sleep 1.5
shot 03-ally-pick
# The offered player, under the social account's row.
tap 480 279
sleep 1.5
shot 04-preparation
tap 480 574
sleep 3
shot 05-quest-started
