#!/usr/bin/env bash
# Shows the skill page in a real window on a virtual display, from an empty storage against a fresh
# local server, and saves what a player sees under build/shots/skills/: the page with a new guest's
# skills and offers, the detail of a learned skill, and the detail of a skill on offer. The
# profile viewer that leads there does not exist yet, so the game's developer switch --demo skills
# opens the page once a new guest is in the village.
# Usage: scripts/shots-skills.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/skills

# The grid's first cell sits at the list's top left (170, 106); cells are 83 wide, 12 apart.
cell() { echo $((170 + 41 + ($1 % 8) * 95)) $((106 + 41 + ($1 / 8) * 95)); }

window_start "$out" --demo skills
wait_log 'ScreenDemo :: open >> skills' 60
sleep 1.5
wait_still 10
shot 01-skill-page
# The first learned skill: its numbers, its next rank's materials and price.
tap $(cell 0)
sleep 1
wait_still 10
shot 02-skill-detail-learned
tap 750 188
sleep 1
# The first skill on offer after the two learned ones: its scroll not in the bag.
tap $(cell 2)
sleep 1
wait_still 10
shot 03-skill-detail-offer
_window_stop
