#!/usr/bin/env bash
# Shows every kind of popup in a real window on a virtual display (the game's "--demo popups":
# the real start-up with the packaged common set, movies and language, then the popups one after
# another) and saves what a player sees under build/shots/popups/: a weapon's tooltip, a reward
# window of seven, the merge offer's two messages and its layout, the story banner, a chain of
# messages and a help page fetched from the local server's asset root.
# Usage: scripts/shots-popups.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
window_start build/shots/popups --demo popups

wait_log 'PopupsDemo :: showing >> tooltip' 60
wait_still 10
shot 01-tooltip
tap 700 560 # the end of a touch anywhere takes it away

wait_log 'PopupsDemo :: showing >> reward'
sleep 1.6 # the seven icons fade in one after another
wait_still 10
shot 02-reward
tap 480 468 # OK

wait_log 'PopupsDemo :: showing >> merge'
wait_still 10
shot 03-merge-message
tap 480 408 # OK
sleep 0.5
wait_still 10
tap 480 408 # OK on the second message
wait_log 'UIMain.Popup.MergeAccount|showMergeAccount' 10 || true
sleep 1
wait_still 10
shot 04-merge-offer
tap 585 556 # Cancel

wait_log 'PopupsDemo :: showing >> banner'
sleep 1.4 # in the middle of its stay
shot 05-banner

wait_log 'PopupsDemo :: showing >> messages'
wait_still 10
shot 06-messages
for _ in 1 2 3; do
    tap 480 408
    sleep 0.5
done

wait_log 'PopupsDemo :: showing >> help'
sleep 1.5
wait_still 10
shot 07-help
drag 480 500 480 200 12 # the page scrolls
sleep 0.8
wait_still 10
shot 08-help-scrolled
tap 20 620 # beside the page: closes it
wait_log 'PopupsDemo :: done'
sleep 0.5
shot 09-done
