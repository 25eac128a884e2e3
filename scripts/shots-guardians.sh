#!/usr/bin/env bash
# Shows the guardian page and the guardian screen in a real window on a virtual display and saves
# what a player sees under build/shots/guardians/: the page with its guardians first and one
# guardian's profile; the screen's fusion tab and a fusion detail; the evolve tab, the evolution
# of a guardian at its top level (spiral, flash, the successor) and the successor's profile; the
# gallery and the profile of a guardian not owned. A first run makes the guest; the server's test
# seeding call then gives it guardians, materials and gold, and later runs sign it in again.
# Usage: scripts/shots-guardians.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/guardians
export WINDOW_SERVER_ARGS=--test-seeding

# The tab bar's arrow and the blinking results never let the window rest: the shots wait by the
# clock.

# The bag page's grid starts at (170, 106), the guardian screen's at (100, 126); cells are 83 wide,
# 12 apart, eight a row.
page_cell() { echo $((170 + 41 + ($1 % 8) * 95)) $((106 + 41 + ($1 / 8) * 95)); }
panel_cell() { echo $((100 + 41 + ($1 % 8) * 95)) $((126 + 41 + ($1 / 8) * 95)); }

# A new guest, then its bag: a kitsune cub at its top level, a tanuki monk, totems, stones, a tama.
window_start "$out" --demo guardians
wait_log 'ScreenDemo :: open >> guardians' 60
window_seed '"completed": [2, 3, 4, 1, 5], "gold": 5000, "items": [2000002, 2300001, 2300002, 1900002, 1900002, 1700001, 1800006], "topGuardians": [2000001]'

# The guardian page: guardians first, then the rest of the bag; a guardian's profile.
window_restart --demo guardian-page
wait_log 'ScreenDemo :: open >> guardian-page' 60
sleep 2
sleep 1
shot 01-guardian-page
tap $(page_cell 1)
sleep 1.5
sleep 1
shot 02-guardian-profile

# The guardian screen: the fusion tab and the detail of the monk.
window_restart --demo guardians
wait_log 'ScreenDemo :: open >> guardians' 60
sleep 2
sleep 1
shot 03-fusion-tab
tap $(panel_cell 1)
sleep 1.5
sleep 1
shot 04-fusion-detail
tap 750 158
sleep 1

# The evolve tab; the cub at its top level grows into the kitsune sage.
tap 236 36
sleep 1.5
sleep 1
shot 05-evolve-tab
tap $(panel_cell 0)
sleep 1.5
sleep 1
shot 06-evolve-detail
tap 480 480
sleep 0.9
shot 07-evolve-spiral
sleep 0.75
shot 08-evolve-flash
sleep 2
sleep 1
shot 09-evolve-successor
tap 480 600
sleep 1.5
sleep 1
shot 10-evolved-profile
tap 908 62
sleep 1

# The gallery: every guardian of the game, those not owned dimmed; one of them opened.
tap 380 36
sleep 1.5
sleep 1
shot 11-gallery
tap $(panel_cell 4)
sleep 1.5
sleep 1
shot 12-gallery-profile
_window_stop
echo "shots in $out"
