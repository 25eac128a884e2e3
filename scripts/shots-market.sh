#!/usr/bin/env bash
# Shows the market in a real window on a virtual display, from an empty storage against a fresh
# local server, and saves what a player sees under build/shots/market/: today's offers with their
# stock, the card of a gold offer, the card of a jade offer, the bag picker of the sale with two
# picks, and the sale box with its total. The developer switch --demo market opens the panel once a
# new guest is past the lessons in the village.
# Usage: scripts/shots-market.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
# WINDOW_GAME and WINDOW_SERVER may name builds made elsewhere (build/dev) to skip the release build.
window_build
out=build/shots/market

# The offers' grid starts at the list's top left (110, 130); icons are 83 wide, 12 apart.
offer() { echo $((110 + 41 + ($1 % 7) * 95)) $((130 + 41 + ($1 / 7) * 95)); }
# The picker's grid, as on the bag pages (170, 106), 8 to a row.
cell() { echo $((170 + 41 + ($1 % 8) * 95)) $((106 + 41 + ($1 / 8) * 95)); }

window_start "$out" --demo market
wait_log 'ScreenDemo :: open >> market' 60
# The featured offers' "New" badges blink, so the window never rests: fixed pauses only.
sleep 2.5
shot 01-market-offers
# The first featured offer, priced in gold.
tap $(offer 0)
sleep 1
shot 02-card-gold
tap 748 156
sleep 1
# The second featured offer, priced in jade.
tap $(offer 1)
sleep 1
shot 03-card-jade
tap 748 156
sleep 1
# The sell tab: the picker with the guest's unworn items; two picks.
tap 236 40
sleep 1.5
tap $(cell 0)
sleep 0.3
tap $(cell 1)
sleep 0.5
shot 04-sale-picker
# OK on the picker's strip (its button at (40 + 620, 530 + 18), about 140 x 56): the sale box.
tap 730 576
sleep 1
shot 05-sale-box
_window_stop
