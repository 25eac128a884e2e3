#!/usr/bin/env bash
# Looks at the screen kit in a real window on a virtual display: a new guest signs in against a
# fresh local server, and the game's "--demo kit" switch then shows the real status bar over a
# plain backdrop, a message of three texts and the story dialog with two speakers. Saves what a
# player sees under build/shots/kit/.
# Usage: scripts/shots-kit.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
window_start build/shots/kit --demo kit

# The status bar once the guest is in and its numbers have counted up.
wait_log 'KitDemo :: status bar shown' 90
sleep 1.5
wait_still 10
shot 01-status-bar

# A tap on the backdrop: the message of three texts, each taken away by its OK (the OK button of
# the centred message box sits at 480, 407).
tap 480 560
wait_log 'KitDemo :: messages shown'
for n in 1 2 3; do
    wait_still 10
    shot "02-message-$n"
    tap 480 407
done

# The last OK: the story dialog, the first speaker dimmed in the top box, the second speaking.
wait_log 'KitDemo :: dialog shown'
sleep 0.5
wait_still 10
shot 03-dialog
