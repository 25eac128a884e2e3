# A player past the whole tutorial (every lesson's quest done, the name entered, by the server's
# test seeding call): the village, a free chest and its prize, then a quest from the quest board
# with an ally through the preparation, its words, two battles with a cut scene between, and the
# result back to the village. Sourced by scripts/road.sh.
make_player Takumi
# Level 12: the ridge's chief seldom beats the auto battle there; when he does, the offer to go on
# is taken with Yes (jade), as a player would.
begin_seeded '"completed": [2, 3, 4, 1, 5], "name": "Hayate", "level": 12'
play_until 'afterEntry :: the village takes input' 60
# The login's notices over the village, if any.
answer_popups
settle_figures
shot 10-village
# The wooden chest's free draw: the prize, its rarity and its name.
tap 628 575
wait_log 'DrawPanel :: listen :: waits for a tap' 30
shot 11-free-chest-prize
# A tap beside the prize closes the reveal, then the quest board's sign opens the board.
board=$_window_log_line
_play_tap_until 107 261 'enableInput >> QuestPanel'
wait_log 'enableInput >> QuestPanel' 30
wait_since "$board" 'QuestItem :: layoutReady >> ' 30
settle
# The first category's quests, once their rows have slid in.
board=$(wc -l <"$WINDOW_RUN/game.log")
tap 480 197
wait_since "$board" 'QuestItem :: layoutReady >> ' 30
settle
shot 12-board-quests
tap 480 197
wait_log 'enableInput >> FriendListPanel' 30
settle
shot 13-ally-pick
_play_tap_until 276 262 'enableInput >> BattlePreparation'
wait_log 'enableInput >> BattlePreparation' 30
settle
shot 14-preparation
_play_tap_until 480 574 'startQuest :: '
play_until 'DialogPanel :: showDialog' 60
settle
shot 15-quest-dialog
play_until 'addScene :: sceneName >> BattleScene' 60
# The battle menu's auto at the first open input, then the shot after the player's first move.
play_until 'openInput :: lesson >> 0$' 60
play_until 'BattleManager :: actionComplete$' 60
shot 16-battle
play_until 'CutScene :: waits for a tap' 300
shot 17-cut-scene
play_until 'QuestResult :: waits for a tap >> reward' 300
settle_figures
shot 18-quest-reward
play_until 'afterEntry :: the village takes input' 60
# With the village's news on the way back (a story quest has opened; its OK would start it).
settle_figures
shot 19-village-after-the-quest
