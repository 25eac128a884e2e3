#!/usr/bin/env bash
# Walks a quest's road in a real window on a virtual display against a fresh local server and saves
# what a player sees under build/shots/road/: the quest board's categories, a category's quests,
# the ally pick with a server player on offer, the battle preparation, and the quest once it has
# started. The village is not built yet, so the game's developer switch --demo road takes a new
# guest past the tutorial and opens the board the way the village will.
# Usage: scripts/shots-road.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
# The NEW tags and the time texts blink with the shared pulse: the board never comes to rest, so
# each shot waits a fixed time instead.
out=build/shots/road

# A second player on the server for the ally pick to offer, made while the game starts (its guest
# asks for the arena's top list only once it stands in the village).
server_call()
{
    curl -sf -X POST "http://127.0.0.1:$WINDOW_PORT/$1" -H 'Content-Type: application/json' -d "$2" ||
        _window_fail "the server refused $1"
}
# A field of a reply's data (the server sends its data as a JSON text).
reply_field() { python3 -c 'import json, sys; print(json.loads(json.load(sys.stdin)["data"])[sys.argv[1]])' "$1"; }

window_start "$out" --demo road
ally_token="$(server_call account/create \
    '{"authToken": null, "version": "1.0", "asset_version": "1.0", "requestId": "ally-1"}' | reply_field authToken)"
server_call character/create \
    "{\"authToken\": \"$ally_token\", \"character\": {\"name\": \"Takumi\"}, \"requestId\": \"ally-2\"}" >/dev/null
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
