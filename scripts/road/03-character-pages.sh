# The character pages by taps from the village, for a player seeded past the lessons with a bag
# that fills every page: the profile viewer and its set pager, the item, gear and skill pages with
# a detail each (an upgrade, a training), the guardian profile, the guardian screen's fusion
# through the picker, an evolution and the gallery, the tama workshop's embed, extraction and
# merge, and a draw in the treasure shop. Sourced by scripts/road.sh.
# Places are "X Y" words, split on purpose; play.sh's state is read as it left it.
# shellcheck shell=bash disable=SC2046,SC2086,SC2154
begin_seeded '"completed": [1, 2, 3, 4], "gold": 8000, "jade": 120, "pal": 450,
    "items": [1310045, 1310005, 1410005, 1510003, 1700001, 1700002, 1700002, 1700003, 1800006, 1900001,
              1900002, 1900002, 1900002, 1900002, 2000002, 2300001, 2300002],
    "topGuardians": [2000001]'

# Where things are on the stage: the village's signs, the character pages' tab bar, the pages'
# grid (eight 83-point cells a row, 12 apart), the guardian screen's grid and tabs, the
# workshop's list (seven a row) and tabs, the treasure shop's rows.
SIGN_PROFILE="300 280"
SIGN_GUARDIAN="481 150"
SIGN_TAMA="868 160"
SIGN_SHOP="465 565"
TAB_SKILL="94 246"
TAB_GEAR="94 344"
TAB_ITEM="94 442"
TAB_GUARDIAN="94 540"
page_cell() { echo $((170 + 41 + ($1 % 8) * 95)) $((106 + 41 + ($1 / 8) * 95)); }
panel_cell() { echo $((100 + 41 + ($1 % 8) * 95)) $((126 + 41 + ($1 / 8) * 95)); }
tama_cell() { echo $((110 + 41 + ($1 % 7) * 95)) $((130 + 41 + ($1 / 7) * 95)); }
PANEL_TAB_SECOND="236 36"
PANEL_TAB_THIRD="380 36"
PANEL_CLOSE="910 36"
DETAIL_CLOSE="750 158"
DETAIL_RIGHT_BUTTON="593 476"
SHOP_MATERIAL_BOX="480 400"
TAMA_RESULT_OK="480 452"

# cell_at PATTERN ID: the place in the grid, from the last list the game logged (a line matching
# the pattern, "... >> id id id"), of the first cell showing the asset id.
cell_at()
{
    local line i=0 id
    line="$(grep -E -- "$1" "$WINDOW_RUN/game.log" | tail -n 1)"
    for id in ${line##*>> }; do
        if [ "$id" = "$2" ]; then
            echo "$i"
            return 0
        fi
        i=$((i + 1))
    done
    _window_fail "no cell of $2 in: $line"
}

# open_detail X Y: taps a cell until the screen puts its detail up, and lets it slide in.
open_detail()
{
    log_mark
    _play_tap_until "$1" "$2" 'popupLayer :: shows >> '
    wait_log 'popupLayer :: shows >> ' 10
    settle
}

# tap_answer METHOD BUTTON: waits for a popup's answer and taps it where the game says it is.
tap_answer()
{
    wait_log "$1 :: waits :: $2 >> " 30
    # shellcheck disable=SC2086
    tap ${WINDOW_LOG_MATCH##*>> }
}

reach_village Hayate
shot 20-village-with-a-full-bag

# The profile viewer from the player's house: the worn set, then the next one after a swipe.
tap $SIGN_PROFILE
wait_log 'enableInput >> ProfilePanel' 30
sleep 1.5
shot 21-profile-first-set
drag 700 380 250 380 8
sleep 1.5
shot 22-profile-second-set

# The item page from the tab bar, and the stamina pill's detail.
tap $TAB_ITEM
wait_log 'enableInput >> ItemPanel' 30
settle
open_detail $(page_cell "$(cell_at 'cells of ItemPanel >> ' 1800006)")
shot 23-item-detail

# The gear page: the worn kunai's upgrade with its two stones, then a nodachi's open sockets.
tap 675 225
settle
sleep 0.5
tap $TAB_GEAR
wait_log 'enableInput >> GearPanel' 30
settle
shot 24-gear-page
open_detail $(page_cell "$(cell_at 'cells of GearPanel >> ' 1310001)")
shot 25-gear-detail-upgrade
_play_tap_until $DETAIL_RIGHT_BUTTON 'sname >> character/craft/'
wait_log 'refreshList :: cells of GearPanel >> ' 30
settle
shot 26-gear-upgraded
tap $DETAIL_CLOSE
settle
open_detail $(page_cell "$(cell_at 'cells of GearPanel >> ' 1310045)")
shot 27-gear-detail-sockets
tap $DETAIL_CLOSE
settle

# The skill page: the flame dragon on offer, its scroll in the bag; the training.
tap $TAB_SKILL
wait_log 'enableInput >> SkillPanel' 30
settle
open_detail $(page_cell "$(cell_at 'cells of SkillPanel >> ' 2100108)")
shot 28-skill-detail-training
_play_tap_until 480 505 'sname >> character/train/'
wait_log 'refreshList :: cells of SkillPanel >> ' 30
settle
shot 29-skill-trained
tap 750 188
settle

# The guardian page and the monk's profile.
tap $TAB_GUARDIAN
wait_log 'enableInput >> GuardianProfile' 30
settle
tap $(page_cell "$(cell_at 'cells of GuardianProfile >> ' 2000002)")
# Its figure is drawn from its atlas a moment after the profile opens.
sleep 2
shot 30-guardian-profile
tap 908 62
sleep 0.5
tap $PANEL_CLOSE
wait_log 'closePanel :: the scene is shown again' 30
settle

# The guardian screen from its village sign: the monk fed a totem through the picker, the spiral,
# the result.
tap $SIGN_GUARDIAN
wait_log 'enableInput >> GuardianPanel' 30
settle
open_detail $(panel_cell "$(cell_at 'GuardianPanel :: refreshList :: cells >> ' 2000002)")
tap 367 476
wait_log 'enableInput >> InventorySelection' 30
settle
tap $(page_cell "$(cell_at 'cells of InventorySelection >> ' 2300001)")
sleep 0.5
shot 31-fusion-picker
tap 710 573
settle
log_mark
_play_tap_until $DETAIL_RIGHT_BUTTON 'sname >> guardian/fusion'
sleep 0.6
shot 32-fusion-spiral
# The monk's skill ranks up on the way: its banner waits for a tap before the result.
wait_log 'showFusionResult :: |enableInput >> GuardianPanel' 30
if [[ "$WINDOW_LOG_MATCH" == *enableInput* ]]; then
    tap 480 320
    wait_log 'showFusionResult :: ' 30
fi
sleep 2
shot 33-fusion-result
# A tap takes the result away, back to the fed monk's detail.
tap 480 600
settle
tap $DETAIL_CLOSE
settle

# Evolve: the cub at its top level grows into the kitsune sage; the successor, then its profile.
log_mark
tap $PANEL_TAB_SECOND
wait_log 'GuardianPanel :: refreshList :: cells >> ' 30
settle
open_detail $(panel_cell "$(cell_at 'GuardianPanel :: refreshList :: cells >> ' 2000001)")
_play_tap_until 480 478 'sname >> guardian/evolve/'
sleep 4
shot 34-evolution-successor
tap 480 600
sleep 2.5
tap 908 62
settle

# The gallery: every guardian of the game, those not owned dimmed.
log_mark
tap $PANEL_TAB_THIRD
wait_log 'GuardianPanel :: refreshList :: cells >> ' 30
settle
shot 35-guardian-gallery
tap $PANEL_CLOSE
wait_log 'closePanel :: the scene is shown again' 30
settle

# The tama workshop from its village sign: a tama of might into the clan sword's first socket.
tap $SIGN_TAMA
wait_log 'enableInput >> TamaPanel' 30
settle
open_detail $(tama_cell "$(cell_at 'TamaPanel :: fillList :: cells >> ' 1310005)")
tap 258 438
wait_log 'refreshList :: cells of ItemPanel >> ' 30
settle
open_detail $(page_cell "$(cell_at 'cells of ItemPanel >> ' 1700001)")
_play_tap_until 480 404 'sname >> character/embed'
settle
shot 36-tama-embedded
tap 748 148
settle

# Extraction: the sword's tama out again, for its fee.
tap $PANEL_TAB_THIRD
wait_log 'TamaPanel :: fillList :: cells >> ' 30
settle
open_detail $(tama_cell "$(cell_at 'TamaPanel :: fillList :: cells >> ' 1310005)")
tap 627 466
tap_answer showConfirm Yes
wait_log 'popupLayer :: shows >> TamaPanel :: tamaResult' 30
wait_log 'enableInput >> TamaPanel' 30
settle
shot 37-tama-extracted
tap $TAMA_RESULT_OK
settle

# Merge: two tama of stone into a bright one.
tap $PANEL_TAB_SECOND
wait_log 'TamaPanel :: fillList :: cells >> ' 30
settle
open_detail $(tama_cell "$(cell_at 'TamaPanel :: fillList :: cells >> ' 1700002)")
log_mark
_play_tap_until 480 480 'popupLayer :: shows >> TamaPanel :: tamaResult'
wait_log 'enableInput >> TamaPanel' 30
settle
shot 38-tama-merged
tap $TAMA_RESULT_OK
settle
tap $PANEL_CLOSE
wait_log 'closePanel :: the scene is shown again' 30
settle

# The treasure shop from its village sign: the material box for jade, its prize revealed.
tap $SIGN_SHOP
wait_log 'enableInput >> PaymentPanel' 30
settle
tap $SHOP_MATERIAL_BOX
tap_answer showJadeConfirm Jade
wait_log 'DrawPanel :: listen :: waits for a tap' 60
shot 39-shop-prize
tap 100 560
wait_log 'enableInput >> PaymentPanel' 30
