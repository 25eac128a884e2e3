# The village's other doors, by taps: the news banners the login shows, the market (a purchase,
# then a sale through the bag picker), the mailbox (a mail with an attachment read, then the read
# ones deleted), the football-cup event (a team backed with jade), the options from the status bar,
# the task board with a claim, and the options again from a battle's menu. The server's test
# seeding call gives the player jade, gold, things to sell, mail, a task reached, the news banners
# and the event's village sign. Sourced by scripts/road.sh.

# Taps the answer of the popup whose place the last log line read gave.
answer_here() { tap ${WINDOW_LOG_MATCH##*>> }; }

# The ally the quest at the end offers: a player the login lists, so made before the seeded
# login, after the guest (the seeding call seeds the first player the server made).
make_guest
make_player Sora
begin_seeded '"completed": [1, 2, 3, 4, 5], "level": 10, "gold": 3000, "jade": 200,
    "items": [1310005, 1900002],
    "tasks": [{"t": 1, "s": 1, "v": 10}],
    "mail": [{"type": "system", "title": "A gift from the elders", "message": "For the festival: a tempering scroll.", "attachment": [1900002]},
             {"type": "system", "title": "Market day", "message": "The market has new offers today."}],
    "news": [{"id": 1, "url": "news/festival.png", "target": "102", "startDate": 1577836800, "expiryDate": 4102444800},
             {"id": 3, "url": "news/treasure.png", "target": "200", "startDate": 1577836800, "expiryDate": 4102444800}],
    "switches": {"BUTTON_ENABLED": {"MainScene": ["btnEvent"]}}' \
    --social "$ROAD_SOCIAL" # the social account part 04 links signs in again with the game


# A player still under the default name goes through the name entry first (when this part runs
# alone); then the login's news.
play_until 'addScene :: sceneName >> LandingScene|NewsEventPanel :: show' 60
if grep -q 'LandingScene' <<<"$_play_pending"; then
    _play_pending=""
    wait_still 10
    enter_name Hayate
    wait_log 'NewsEventPanel :: show' 60
else
    _play_pending=""
fi
# The banners load from the asset server; the close button shows with the first.
wait_log 'NewsEventPanel :: banners in' 30
settle
shot 60-news-banners
tap 905 105
wait_log 'enableInput >> MainScene' 30
answer_popups
settle
shot 61-village-event-sign

# The market: today's offers, the card of a gold offer, the purchase and its reward.
tap 750 404
wait_log 'enableInput >> MarketPanel' 30
settle
shot 62-market
tap 151 171
settle
shot 63-market-card
tap 627 447
wait_log 'runQueue :: sname >> character/item/' 20
wait_log 'showReward :: waits :: OK >> ' 20
shot 64-market-bought
answer_here
settle
tap 749 158
settle
# The sale: the bag picker with two picks, then the sale box and its total.
tap 236 40
settle
tap 211 147
sleep 0.3
tap 306 147
sleep 0.5
shot 65-sale-picker
tap 730 576
settle
shot 66-sale-box
tap 483 483
settle
shot 67-market-after-sale
tap 910 36
wait_log 'enableInput >> MainScene' 30
settle

# The mailbox: the gift read (its scroll in the bag), then the read mails deleted.
tap 510 378
wait_log 'enableInput >> MailPanel' 30
settle
shot 68-mailbox
tap 300 280
settle
shot 69-mail-attachment
tap 593 460
settle
tap 122 74
wait_log 'showConfirm :: waits :: Yes >> ' 20
shot 70-mail-delete-read-question
answer_here
settle
shot 71-mailbox-after-delete
tap 910 36
wait_log 'enableInput >> MainScene' 30
settle

# The cup event: a team backed with jade.
tap 456 258
wait_log 'enableInput >> EventWorldcup2014' 30
sleep 2
shot 72-cup-event
tap 190 506
settle
wait_log 'showJadeConfirm :: waits :: Jade >> ' 20
shot 73-cup-back-question
answer_here
wait_log 'runQueue :: sname >> event/put/' 20
settle
shot 74-cup-backed
tap 910 36
wait_log 'enableInput >> MainScene' 30
settle

# The options from the status bar's gear.
tap 887 85
wait_log 'OptionPanel :: show' 20
settle
shot 75-options-village
tap 905 105
wait_log 'enableInput >> MainScene' 30
settle

# The task board: the reached goal claimed, its reward, the row's next step.
tap 210 388
wait_log 'enableInput >> TaskPanel' 20
settle
shot 76-tasks
tap 602 198
wait_log 'runQueue :: sname >> character/tasks/claim/1' 20
wait_log 'showReward :: waits :: OK >> ' 20
shot 77-task-reward
answer_here
settle
shot 78-tasks-after-claim
tap 908 36
wait_log 'enableInput >> MainScene' 30
settle

# A quest's battle, and the options from its menu.
tap 107 261
wait_log 'enableInput >> QuestPanel' 30
settle
tap 480 197
settle
tap 480 197
wait_log 'enableInput >> FriendListPanel' 30
settle
_play_tap_until 276 262 'enableInput >> BattlePreparation'
settle
_play_tap_until 480 574 'startQuest :: '
play_until 'openInput :: lesson >> 0$' 120
_play_pending=""
tap 852 42
wait_log 'OptionPanel :: show' 20
settle
shot 79-options-battle
# The parts after this one log in without the news and the event sign.
window_seed '"news": null, "switches": null'
