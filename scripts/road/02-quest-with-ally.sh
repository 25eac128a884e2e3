# Past the first lessons by the server's test seeding call: the name entry, then a quest from the
# quest board through the ally pick, the preparation, the battle and the result. Sourced by
# scripts/road.sh.
begin_seeded '"completed": [1, 2, 3, 4]'
# Made after the guest, whom the seeding call takes for the first account of the server.
make_player Takumi
# Past the lessons but still under the default name: the village sends the player to the name
# entry first, with its words.
play_until 'addScene :: sceneName >> LandingScene' 60
answer_popups
settle
shot 10-name-entry
enter_name Hayate
play_until 'afterEntry :: the village takes input' 60
# The login's notices over the village, if any.
answer_popups
settle
shot 11-village
tap 107 261
wait_log 'enableInput >> QuestPanel' 30
settle
shot 12-board-categories
tap 480 197
settle
shot 13-board-quests
tap 480 197
wait_log 'enableInput >> FriendListPanel' 30
settle
shot 14-ally-pick
_play_tap_until 276 262 'enableInput >> BattlePreparation'
wait_log 'enableInput >> BattlePreparation' 30
settle
shot 15-preparation
_play_tap_until 480 574 'startQuest :: '
play_until 'DialogPanel :: showDialog' 60
settle
shot 16-quest-dialog
play_until 'addScene :: sceneName >> BattleScene' 60
# This quest's battle is the trap lesson's: the shot at its first step.
play_until 'openInput :: lesson >> (0|8\.12)$' 60
shot 17-battle
play_until 'QuestResult :: waits for a tap >> reward' 300
shot 18-quest-reward
play_until 'afterEntry :: the village takes input' 60
settle
shot 19-village-after-the-quest
