#!/usr/bin/env bash
# Shows the profile viewer and the treasure shop in a real window on a virtual display, each in a
# run of its own from an empty storage against a fresh local server, and saves what a player sees
# under build/shots/pages/: the profile on its first set and after a swipe to the next one, the
# shop's rows, the price question of the material box, its prize revealed and the rows after it.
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
