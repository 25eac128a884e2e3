#!/usr/bin/env bash
# Shows the profile viewer and the treasure shop in a real window on a virtual display, each in a
# run of its own from an empty storage against a fresh local server, and saves what a player sees
# under build/shots/pages/: the profile on its first set and after a swipe to the next one, the
# shop's rows, the price question of the material box, its prize revealed and the rows after it;
# the gear page, a gear's detail before and after its upgrade and one with tama sockets; the battle
# preparation with its guardian picker before and after a pick, and the gear page over it.
# The developer switch --demo opens each one once a new guest, past the lessons on the game's side,
# is in the village.
# Usage: scripts/shots-pages.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/pages

# The profile viewer: the worn set, then the next one after a swipe.
window_start "$out" --demo profile
wait_log 'ScreenDemo :: open >> profile' 60
# Its page arrows blink for ever: the window never comes to rest, so the shots wait by the clock.
sleep 4
shot 01-profile-first-set
drag 700 380 250 380 8
sleep 3
shot 02-profile-second-set
_window_stop

# The treasure shop: its rows, a jade draw's question, the prize, and the rows again.
window_start "$out" --demo shop
wait_log 'ScreenDemo :: open >> shop' 60
sleep 2
wait_still 10
shot 03-shop-rows
tap 480 400
sleep 1
wait_still 10
shot 04-shop-price-question
tap "${JADE_X:-480}" "${JADE_Y:-420}"
sleep 1.0
shot 05-shop-draw-machine
sleep 3
wait_still 10
shot 06-shop-prize
tap 100 560
sleep 1.5
wait_still 10
shot 07-shop-after-draw
_window_stop

# The gear page and the preparation's overlays, for a guest who starts with upgrade stones, a tama,
# two guardians, a second weapon and the gold for an upgrade (a copy of the server's data).
static="$out/static"
rm -rf "$static"
cp -r server/data "$static"
python3 - "$static/starter.json" <<'PY'
import json, sys
path = sys.argv[1]
starter = json.load(open(path))
starter["inv"] = [1800006, 1900002, 1900002, 1700001, 2000001, 2000002, 1310045]
starter["gold"] = 1000
json.dump(starter, open(path, "w"), indent=2)
PY
# The grid's first cell sits at the list's top left (170, 106); cells are 83 wide, 12 apart.
cell() { echo $((170 + 41 + ($1 % 8) * 95)) $((106 + 41 + ($1 / 8) * 95)); }
# The gear detail's buttons and close button.
detail_upgrade() { echo 593 476; }
detail_close() { echo 750 158; }

WINDOW_SERVER_ARGS="--static $static" window_start "$out" --demo gear
wait_log 'ScreenDemo :: open >> gear' 60
# The skill tab's arrow bobs for ever: the window never comes to rest, so the shots wait by the clock.
sleep 1.5
shot 08-gear-page
# The worn weapon: two stones matched, the gold covered.
tap $(cell 0)
sleep 2
shot 09-gear-detail-upgrade
tap $(detail_upgrade)
sleep 2
shot 10-gear-detail-upgraded
tap $(detail_close)
sleep 2
# The second weapon: three open sockets, two closed, nothing made from it.
tap $(cell 3)
sleep 2
shot 11-gear-detail-sockets
_window_stop

WINDOW_SERVER_ARGS="--static $static" window_start "$out" --demo preparation
wait_log 'ScreenDemo :: open >> preparation' 60
sleep 1.5
shot 12-preparation
# The first guardian cell's button, then the picker's first guardian and OK.
tap "${GUARDIAN_X:-553}" "${GUARDIAN_Y:-245}"
sleep 1.5
shot 13-picker
tap $(cell 0)
sleep 1
shot 14-picker-picked
tap "${OK_X:-710}" "${OK_Y:-573}"
sleep 1.5
shot 15-preparation-guardian
# The first gear cell's button: the gear page over the preparation, without its tabs.
tap "${GEAR_X:-173}" "${GEAR_Y:-245}"
sleep 1.5
shot 16-preparation-gear-page
_window_stop
