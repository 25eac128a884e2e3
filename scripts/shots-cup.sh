#!/usr/bin/env bash
# Shows the football-cup event in a real window on a virtual display and saves what a player sees
# under build/shots/cup/: the village with its event sign (switched on through the server's
# interface switches of a copied data folder), the event's first page with its flags, prices, an
# out team and the pot, the jade question for a team, the page after the backing ("Backed!" and
# the pot grown), and the second page after a swipe. The server's test seeding call puts the
# guest past the lessons with 60 jade between runs of the game on the same storage.
# Usage: scripts/shots-cup.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/cup
mkdir -p "$out"

# The server's own data, with the village's event sign switched on.
static="$out/static"
rm -rf "$static"
cp -r server/data "$static"
python3 - "$static/login.json" <<'PY'
import json, sys
with open(sys.argv[1], encoding="utf-8") as f:
    login = json.load(f)
login["ui"]["BUTTON_ENABLED"] = {"MainScene": ["btnEvent"]}
with open(sys.argv[1], "w", encoding="utf-8") as f:
    json.dump(login, f, indent=2)
PY
export WINDOW_SERVER_ARGS="--test-seeding --static $static --assets $PWD/assets"
# The arrows and the hot marks blink for ever: the shots wait by the clock.

window_start "$out" --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
window_seed '"completed": [1, 2, 3, 4], "jade": 60'
window_restart --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
sleep 4
shot 01-village-event-sign

# The event sign: the first page.
tap 456 258
wait_log 'event/get' 20
sleep 4
shot 02-event-first-page

# The first team's button (30 jade, the hot one): the jade question.
tap "${TEAM_X:-190}" "${TEAM_Y:-506}"
sleep 1.5
shot 03-back-question
tap "${JADE_X:-480}" "${JADE_Y:-420}"
wait_log 'event/put/' 20
sleep 2
shot 04-backed

# The second page after a swipe.
drag 700 300 200 300 8
sleep 3
shot 05-second-page
_window_stop
