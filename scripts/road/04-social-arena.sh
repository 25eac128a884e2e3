# The social screens and the arena, by taps from the village: the friend hub, a friend found by id
# and asked, the sign-in to the local social network, the referral, the invitation window, then
# the arena home, the challenge list, a bronze league fight through its preparation, the battle on
# auto and the result back to the challenge list, the reward exchange with a detail and a claim,
# and the leaderboard. Sourced by scripts/road.sh.
begin_seeded '"completed": [1, 2, 3, 4], "level": 30, "pal": 120, "items": [1900099, 1900100, 1900101]' \
    --social "$ROAD_SOCIAL"
reach_village Hayate

# The first of the server's bot players (server/data/bots.json makes them first, from this id).
bot=100001001
# The arena tabs' centres (tabs 164 wide from x 24, 172 apart, over the frame) and a row's centre
# in the challenge list (rows 137 high, 12 apart, from y 132).
arena_tab() { echo $((24 + 82 + $1 * 172)) 36; }
challenge_row() { echo 480 $((132 + 68 + $1 * 149)); }
# A popup's button where the popup says it is: await_popup waits for the popup (kept for the
# answer), answer_popup answers it, or the next one to come.
_popup_line=""
await_popup()
{
    wait_log ":: waits :: $1 >> " 30
    _popup_line="$WINDOW_LOG_MATCH"
}
answer_popup()
{
    [ -n "$_popup_line" ] || await_popup "$1"
    _play_act "$_popup_line"
    _popup_line=""
}
open_hub()
{
    _play_tap_until 647 264 'enableInput >> FriendListPanel'
    wait_log 'enableInput >> FriendListPanel' 30
    settle
}

# The friend hub from the village's social sign.
open_hub
shot 40-friend-hub

# Add Friend: a player found by id, the card, the request sent.
tap 480 166
wait_log 'enableInput >> AddFriend' 30
settle
tap 480 325
sleep 0.3
type "$bot"
settle
shot 41-add-friend-search
tap 480 400
wait_still 10
shot 42-add-friend-card
tap 381 454
await_popup OK
settle
shot 43-add-friend-sent
answer_popup OK
tap 910 36
settle

# Connect: the sign-in to the local social network and the account link.
open_hub
tap 480 279
answer_popup Yes
answer_popup OK
settle
tap 910 36
settle

# Signed in, the hub offers the referral and the requests. The referral: a player's card.
open_hub
shot 44-friend-hub-signed-in
tap 480 279
# The referral shares the add-friend panel's help page, and the name it logs.
wait_log 'enableInput >> (FriendReferral|AddFriend)' 30
settle
tap 480 325
sleep 0.3
type "$((bot + 2))"
tap 480 400
wait_still 10
shot 45-referral-card
tap 579 454
settle
tap 910 36
settle

# The invitation window: the network's friends who do not play, with their pictures.
open_hub
tap 480 392
wait_log 'SendRequestPanel :: show :: rows' 30
# Its status lines blink, so it never rests: the slide-in, then a moment for the pictures.
settle
settle
shot 46-invite-window
tap 910 36
settle
tap 910 36
settle

# The arena home from the village's arena sign.
_play_tap_until 108 519 'enableInput >> ArenaPanel'
wait_log 'enableInput >> ArenaPanel' 30
settle
shot 47-arena-home

tap $(arena_tab 1)
wait_log 'enableInput >> ArenaChallenge' 30
settle
shot 48-challenge-list

# Bronze: the opponent is drawn (its stamina charged), then Start and the battle on auto.
tap $(challenge_row 2)
wait_log 'enableInput >> ArenaPreparation' 30
settle
wait_still 10
shot 49-preparation
_play_tap_until 590 592 'addScene :: sceneName >> BattleScene'
play_until 'openInput :: lesson >> 0$' 120
settle
shot 50-battle
play_until 'ArenaResult :: waits for a tap >> ok' 300
settle
shot 51-arena-result
back=$_window_log_line
_play_tap_until 480 558 'addScene :: sceneName >> MainScene'
wait_log 'enableInput >> ArenaChallenge' 60
wait_since "$back" 'closeLoading :: the loading overlay is gone' 30
settle
shot 52-back-to-the-challenge-list

# The reward exchange: the first offer's materials all in the bag; its gear's detail, then the
# claim and the reward it brings.
tap $(arena_tab 2)
wait_log 'enableInput >> ArenaReward' 30
settle
wait_still 10
shot 53-reward-exchange
_play_tap_until 245 158 'ArenaReward :: showDetail :: gear'
wait_log 'ArenaReward :: showDetail :: gear' 30
settle
wait_still 10
shot 54-reward-gear-detail
# Each detail's own close button, over the mask that hides the panel's.
_play_tap_until 750 158 'ArenaReward :: onCloseTriggered'
wait_log 'ArenaReward :: onCloseTriggered' 10
settle
_play_tap_until 803 158 'ArenaReward :: showDetail :: guardian'
wait_log 'ArenaReward :: showDetail :: guardian' 30
settle
wait_still 10
shot 55-reward-guardian-detail
_play_tap_until 908 62 'ArenaReward :: onCloseTriggered'
wait_log 'ArenaReward :: onCloseTriggered' 10
settle
# The info button selected the guardian's offer: the first offer again by its icon, then Claim.
tap 180 210
settle
tap 480 562
await_popup OK
settle
shot 56-reward-claimed
answer_popup OK
answer_popups
settle

# The leaderboard of the server's players.
tap $(arena_tab 3)
wait_log 'enableInput >> LeaderboardPanel' 30
settle
wait_still 10
shot 57-leaderboard
