# A new guest from the login through the first lesson's dialogs, its battle lesson, the cut scene
# and the result back to the village, where the next lesson points at the character pages.
# Sourced by scripts/road.sh, first: it needs the login of a game with an empty storage.
wait_log 'addScene :: sceneName >> LandingScene' 60
wait_still 10
shot 01-login
tap 480 365
started=$_window_log_line
# The village sends the new guest straight into the first quest: its opening words, seen once
# the login's loading overlay has faded away.
play_until 'DialogPanel :: showDialog' 60
wait_since "$started" 'closeLoading :: the loading overlay is gone' 30
settle
shot 02-first-dialog
play_until 'addScene :: sceneName >> BattleScene' 60
play_until 'openInput :: lesson >> 1\.1$' 60
shot 03-lesson-first-move
play_until 'openInput :: lesson >> 1\.3$' 60
shot 04-lesson-skill
play_until 'openInput :: lesson >> 1\.13$' 120
shot 05-lesson-done
play_until 'CutScene :: waits for a tap' 180
shot 06-cut-scene
play_until 'QuestResult :: waits for a tap' 120
shot 07-result
play_until 'QuestResult :: waits for a tap >> reward' 60
shot 08-reward
play_until 'addScene :: sceneName >> MainScene' 60
back=$_window_log_line
# The village's next lesson: its two words, then its arrow on the player's house, the way to the
# character pages.
answer_popups 5
wait_since "$back" 'closeLoading :: the loading overlay is gone' 30
settle
shot 09-village-to-the-character-pages
