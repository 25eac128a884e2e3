#!/usr/bin/env bash
# Shows the tama workshop and the item page in a real window on a virtual display and saves what a
# player sees under build/shots/tama/: the workshop's gear list, a gear's sockets, the item page in
# mount mode and a tama's detail with its embed button, the socket filled, the extraction's fee and
# the tama that come out, the merge's materials and prices and the tama it makes, then the item
# page from the character pages' tab bar with an item's detail. A new guest is seeded past the
# tutorial with a bag of gear, tama and scrolls through the server's test seeding call, and the
# game runs again on the same storage to read it.
# Usage: scripts/shots-tama.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/tama
export WINDOW_SERVER_ARGS=--test-seeding

# The workshop's list starts at (110, 130), seven 83-point icons a row, 12 apart.
icon() { echo $((110 + 41 + ($1 % 7) * 95)) $((130 + 41 + ($1 / 7) * 95)); }
# The item page's grid starts at (170, 106), eight cells a row, 12 apart.
cell() { echo $((170 + 41 + ($1 % 8) * 95)) $((106 + 41 + ($1 / 8) * 95)); }
settle() { sleep "${1:-1}"; wait_still 10; }
# The character pages' tab bar may carry a bobbing arrow: their shots wait by the clock.
pause() { sleep "${1:-1.5}"; }

# A new guest comes in, then leaves the lessons behind with a bag to work with.
window_start "$out" --demo village
wait_log 'addScene :: sceneName >> MainScene' 60
sleep 2
window_seed '"completed": [1, 2, 3, 4], "gold": 2000, "jade": 20, "items": [1310005, 1410005, 1700001, 1700001, 1900002, 1700002, 1700002, 1700003, 1700004, 1900001, 1800006]'
window_restart --demo village
# The first lesson's quest was left open: the login offers it again, and No lets it go.
wait_log 'account/login' 30
sleep 4
tap 575 407
wait_log 'addScene :: sceneName >> MainScene' 60
sleep 3

# The workshop from its village sign: the bag's gear with their sockets.
tap 868 160
settle 1.5
shot 01-tama-embed-list
# The Clan Sword (after the three worn pieces): two open sockets, three closed.
tap $(icon 3)
settle
shot 02-tama-embed-detail
# Its first socket opens the item page over the workshop, its tabs refusing.
tap 258 438
pause 2
shot 03-item-page-mount
# The first tama: its detail offers to embed it.
tap $(cell 0)
pause
shot 04-item-detail-mount
tap 480 404
pause 2
shot 05-tama-embed-filled
# The second socket too, with the next tama of the list.
tap 369 438
pause 2
tap $(cell 0)
pause
tap 480 404
pause 2
shot 06-tama-embed-two
tap 748 148
pause

# Extraction: worn pieces dimmed, the sword's fee for its two tama.
tap 380 36
settle
shot 07-tama-extract-list
tap $(icon 3)
settle
shot 08-tama-extract-detail
tap 627 466
settle
shot 09-tama-extract-confirm
tap "${YES_X:-400}" "${YES_Y:-400}"
sleep 1.5
settle
shot 10-tama-extract-result
tap "${OK_X:-480}" "${OK_Y:-452}"
settle

# Merge: each tama with what it needs; two tama of stone and 300 gold and 5 jade make a bright one.
tap 236 36
settle
shot 11-tama-merge-list
tap $(icon "${STONE_AT:-2}")
settle
shot 12-tama-merge-detail
tap "${UPGRADE_X:-480}" "${UPGRADE_Y:-480}"
sleep 1.5
settle
shot 13-tama-merge-result
tap "${OK_X:-480}" "${OK_Y:-452}"
settle
tap 910 36
pause 2

# The item page from the character pages: the player's house, then the items tab.
tap 300 280
pause 2
tap 94 440
pause 2
shot 14-item-page
tap $(cell 4)
pause
shot 15-item-detail
_window_stop
