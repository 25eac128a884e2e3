#!/usr/bin/env bash
# Shows the social screens in a real window on a virtual display and saves what a player sees under
# build/shots/social/: the friend search by id with the card of the player found and the request
# sent, the referral with its card, the mailbox with a gift, a system mail and a friend request
# (each card opened, then delete-read), and, once the player has signed in to the local social
# network from the friend hub, the invitation window with the network's friends who do not play.
# Everything is reached by taps from the village. The server runs with its test seeding call,
# through which the script puts the player past the tutorial with mail in the box.
# Usage: scripts/shots-social.sh
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib/window.sh
window_build
out=build/shots/social
export WINDOW_SERVER_ARGS="--test-seeding --social $PWD/$out/social-users.json"
mkdir -p "$out"
# The network's side: the player's account and friends (one who plays, two to invite), and the
# users the server knows by their tokens.
cat >"$out/social-users.json" <<'JSON'
{"users": [{"uid": "fb7001", "name": "Mika", "accessToken": "mika-social-token-0001"}]}
JSON
cat >"$out/social.json" <<'JSON'
{"user": {"id": "fb7001", "name": "Mika"}, "accessToken": "mika-social-token-0001",
 "friends": [{"id": "fb7002", "name": "Ren Takeda", "installed": true},
             {"id": "fb7003", "name": "Sato Yui"}, {"id": "fb7004", "name": "Haruki Mori"}]}
JSON
# The first of the server's bot players (server/data/bots.json makes them first, from this id).
bot=100001001

# The village never rests (blinking badges), so the shots wait a fixed time.
settle() { sleep "${1:-1.5}"; }

window_start "$out" --demo village --social "$PWD/$out/social.json"
wait_log 'addScene :: sceneName >> MainScene' 60
window_seed '"completed": [1, 2, 3, 4], "pal": 40, "mail": [
  {"type": "system", "title": "Welcome to the village", "message": "The elders send you a Friendship Scroll for the road ahead.", "attachment": [1900059]},
  {"type": "private", "title": "A gift from Hana", "message": "Hana sent you pal points.", "sender": '$bot', "attachment": [2200020]},
  {"type": "request", "title": "Friend request", "message": "Kenji", "sender": '$((bot + 1))'}]'
window_restart --demo village --social "$PWD/$out/social.json"
wait_log 'addScene :: sceneName >> MainScene' 60
settle 4
shot 01-village-mail-badge

# The friend hub, its Add Friend row, the search by id, the card and the request.
tap 647 264
settle
shot 02-friend-hub
tap 480 166
settle
tap 480 325
sleep 0.5
type "$bot"
settle 0.5
shot 03-add-friend-typed
tap 480 400
settle
shot 04-add-friend-card
tap 381 454
settle
shot 05-add-friend-sent
tap 480 406 # OK
settle
tap 910 36
settle

# The mailbox: the rows (the request, the gift, the system mail), each card, then delete-read.
tap 510 378
settle 2
shot 06-mailbox
tap 300 279
settle
shot 07-mail-gift
tap 593 460 # OK
settle
tap 300 392
settle
shot 08-mail-system
tap 593 460 # OK
settle 2
tap 300 166
settle 2
shot 09-mail-request
tap 750 158 # the card's close button
settle
tap 122 74
settle
shot 10-mail-delete-read-question
tap "${YES_X:-385}" "${YES_Y:-407}"
settle
shot 11-mail-after-delete-read
tap 910 36
settle

# Signing in to the local social network from the hub's Connect row.
tap 647 264
settle
shot 12-friend-hub-connect
tap 480 279
settle
shot 13-social-sign-in-question
tap "${YES_X:-385}" "${YES_Y:-407}"
settle 3
tap 480 406 # OK
settle
tap 910 36
settle

# Signed in, the hub offers the referral and the requests. The referral: the card of the player.
tap 647 264
settle
shot 14-friend-hub-social
tap 480 279
settle
tap 480 325
sleep 0.5
type "$((bot + 2))"
tap 480 400
settle
shot 15-referral-card
tap 579 454 # Cancel
settle
tap 910 36
settle

# The invitations: the network's friends who do not play, the dialog of one, and the row asked.
tap 647 264
settle
tap 480 392
settle 2
shot 16-invite-window
tap 745 158 # the second row's Invite
settle
shot 17-invite-dialog
tap "${YES_X:-385}" "${YES_Y:-407}"
settle 2
shot 18-invite-asked
echo "shots in $out"
