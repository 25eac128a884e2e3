# Plays the game in a window the way a player does, each tap timed on the game's log line that
# says what waits for it (and, for popups, where its button is). Sourced after window.sh.
#
#   play_until 'addScene :: sceneName >> BattleScene' 60   # plays on until that line
#   seed '"completed": [1, 2, 3, 4]'                       # the test seeding call on the guest
#   make_player Takumi                                      # another player on the server
#
# What play_until answers: a dialog line (a tap once it stands), a message or question (a tap on
# its OK or Yes), a cut scene picture, the result's level-up, the battle lessons' steps (the cell,
# the skill, the marked foe their arrows point at; the trap lesson's trap and orb cells), a
# battle's open input outside the lessons (the menu's auto, then Yes), the place a lesson's arrow
# points at (tapped once the words that come with it are answered), the treasure draw's reveal,
# the guardian fusion's show, and with PLAY_AUTO_OFF set the battle menu's auto switched off while
# the battle's banner stands (a lesson's battle is played by taps). The line it stops at is acted
# on by the next play_until.

# The battle field: cell (x, y) is 100 x 90 at (30 + 100x, 90 + 90y) on the stage.
cell() { echo "$((30 + $1 * 100 + 50)) $((90 + $2 * 90 + 45))"; }
PLAY_AUTO_BUTTON="908 596"
# The skill bar's icons, from its left.
PLAY_SKILL_ICON=(201 596 289 596 377 596 465 596)

_play_pending=""
_play_after_words=""
_play_words_seen=""
_play_taps=0
_play_result_ok=""
PLAY_AUTO_OFF=""
PLAY_EVENTS='addScene :: sceneName >> |DialogPanel :: showDialog|:: waits :: (OK|Yes) >>|answer :: no popup waits|CutScene :: waits for a tap|QuestResult :: waits for a tap|openInput :: lesson >>|LessonPointer :: points at >> |DrawPanel :: listen :: waits for a tap|fusion :: waits for a tap|BattleIntro :: play :: banner'

# Whether a popup of the game waits for its answer now (its last "waits" came after the last
# "no popup waits"), read from the whole log, also past the lines played so far.
_play_popup_open()
{
    local waits answered
    waits="$(grep -n -E ':: waits :: (OK|Yes) >>' "$WINDOW_RUN/game.log" | tail -n 1 | cut -d: -f1)"
    answered="$(grep -n 'answer :: no popup waits' "$WINDOW_RUN/game.log" | tail -n 1 | cut -d: -f1)"
    [ -n "$waits" ] && [ "$waits" -gt "${answered:-0}" ]
}

# A lesson's arrow points at X Y: the tap there, at once or once the words that come with the
# arrow are answered (a popup that still slides in logs its wait a moment later).
_play_point()
{
    sleep 0.6
    if _play_popup_open; then
        _play_after_words="_play_tap $1 $2"
        _play_words_seen=1
    else
        _play_tap "$1" "$2"
    fi
}

# Whether the battle menu's auto mode is on, by the last switch the log shows.
_play_auto_on() { grep 'setAutoMode >> ' "$WINDOW_RUN/game.log" | tail -n 1 | grep -q 'setAutoMode >> on'; }

# The next line of the game's log matching the pattern, after the last one read, into
# _play_line; the pointer moves past it.
_play_next()
{
    wait_log "$1" "$2"
    _play_line="$WINDOW_LOG_MATCH"
}

# A tap a pixel beside the last one: the pointer's move to where it already is is never seen,
# and the tap with it.
_play_tap()
{
    _play_taps=$((_play_taps + 1))
    tap "$(($1 + _play_taps % 2))" "$2"
}

# Taps a point until the game answers with a log line matching the pattern (looked at, not read):
# a tap on a full-screen picture in the frame where it takes input can go unheard.
_play_tap_until()
{
    local x="$1" y="$2" pattern="$3" n deadline
    for n in 1 2 3 4 5; do
        _play_tap "$x" "$y"
        deadline=$((SECONDS + 3))
        while [ "$SECONDS" -lt "$deadline" ]; do
            tail -n +"$((_window_log_line + 1))" "$WINDOW_RUN/game.log" | grep -q -E -- "$pattern" && return 0
            sleep 0.05
        done
    done
    _window_fail "no answer to the tap at $x $y (waiting for: $pattern)"
}

_play_skill() { _play_tap "${PLAY_SKILL_ICON[$((2 * $1))]}" "${PLAY_SKILL_ICON[$((2 * $1 + 1))]}"; }

# Acts on one line of the log as a player would.
_play_act()
{
    local line="$1"
    case "$line" in
    *"DialogPanel :: showDialog"*)
        # A line takes taps once it has stood a moment (no line goes by unread).
        sleep 0.4
        _play_tap_until 480 320 'showDialog|addScene|waits|openInput|BattleManager'
        ;;
    *":: waits :: OK >> "* | *":: waits :: Yes >> "*)
        [ -z "$_play_after_words" ] || _play_words_seen=1
        # Again until it is answered: a popup over a loading overlay that still fades is out of reach.
        # shellcheck disable=SC2086
        _play_tap_until ${line##*>> } 'answer :: |:: waits :: '
        ;;
    *"answer :: no popup waits"*)
        [ -z "$_play_result_ok" ] || _play_tap 481 557
        # Only once the words that follow the tap came and went (an earlier answer logs the same,
        # and a popup opened since is still there).
        if [ -n "$_play_after_words" ] && [ -n "$_play_words_seen" ] && ! _play_popup_open; then
            _play_words_seen=
            local then="$_play_after_words"
            _play_after_words=""
            eval "$then"
        fi
        ;;
    *"CutScene :: waits for a tap"*) _play_tap_until 480 320 'CutScene :: waits|addScene|showDialog' ;;
    *"QuestResult :: waits for a tap >> levelup"*) _play_tap 480 200 ;;
    *"QuestResult :: waits for a tap >> reward"*)
        # Its OK, once the words over the rewards (if any) are read.
        _play_result_ok=1
        _play_tap 480 557
        ;;
    *"addScene :: sceneName >> "*) _play_result_ok="" ;;
    *"LessonPointer :: points at >> "*)
        local at="${line##*>> }"
        # shellcheck disable=SC2086
        _play_point ${at#* }
        ;;
    # The drawn guardian's reveal, then the words over it.
    *"DrawPanel :: listen :: waits for a tap"*) _play_tap_until 100 560 ':: waits :: OK' ;;
    *"fusion :: waits for a tap"*) _play_tap_until 480 600 'fusion :: waits|showFusionResult|:: waits :: OK' ;;
    *"BattleIntro :: play :: banner"*)
        if [ -n "$PLAY_AUTO_OFF" ] && _play_auto_on; then
            # shellcheck disable=SC2086
            _play_tap_until $PLAY_AUTO_BUTTON 'setAutoMode >> off'
        fi
        ;;
    *"openInput :: lesson >> "*)
        case "${line##*>> }" in
        # The first lesson: the cell to go to, the skill to use, then the marked foe once its
        # words are read; the second skill straight on a foe; then the lesson is over.
        1.1) _play_tap $(cell 4 3) ;;
        1.3)
            _play_skill 2
            _play_after_words='_play_tap $(cell 5 3)'
            ;;
        1.8)
            _play_skill 1
            sleep 0.2
            _play_tap $(cell 5 3)
            _play_tap $(cell 6 1)
            ;;
        # The quest lesson's skill and marked foe: where their arrows point (logged).
        4.52 | 4.53) ;;
        # The trap lesson: the trap's cell its arrow points at, then the orb's cell beside it.
        8.12) _play_tap $(cell 5 3) ;;
        8.15) _play_tap $(cell 6 3) ;;
        # The lesson's last words may stand over the field: the tap once they are answered.
        *) _play_point $PLAY_AUTO_BUTTON ;;
        esac
        ;;
    esac
}

# play_until PATTERN [SECONDS]: plays on until a log line matches the pattern (the line is acted
# on by the next play_until, after the caller's shot).
play_until()
{
    local pattern="$1" seconds="${2:-60}" line
    if [ -n "$_play_pending" ]; then
        line="$_play_pending"
        _play_pending=""
        _play_act "$line"
    fi
    while :; do
        _play_next "$pattern|$PLAY_EVENTS" "$seconds"
        line="$_play_line"
        if grep -q -E -- "$pattern" <<<"$line"; then
            _play_pending="$line"
            return 0
        fi
        _play_act "$line"
    done
}

# seed FIELDS: the test seeding call on the guest the server made first (needs --test-seeding).
seed() { window_seed "$1"; }

# make_guest: a new guest made from the login, unless the server has one already (the seeding
# call seeds it).
make_guest()
{
    [ -z "$(window_guest)" ] || return 0
    wait_log 'addScene :: sceneName >> LandingScene' 60
    wait_still 10
    tap 480 365
    _window_until 60 _play_has_guest || _window_fail "the server made no guest"
    # The game keeps the account once it has it, and the village opens the first lesson's quest
    # at once: its words say both are done (a game stopped sooner makes a second guest, and a
    # lesson's start that lands after the seeding leaves that quest open).
    wait_log 'DialogPanel :: showDialog' 60
}
_play_has_guest() { [ -n "$(window_guest)" ]; }

# enter_name NAME: on the name entry (its words answered), the default name replaced and sent.
enter_name()
{
    tap 480 405
    for _ in $(seq 1 20); do
        key BackSpace
    done
    type "$1"
    tap 480 505
}

# reach_village NAME: from the login's answer on to the village: a player still under the default
# name (a part run alone) goes through the name entry first; the login's notices are answered.
reach_village()
{
    play_until 'afterEntry :: the village takes input|addScene :: sceneName >> LandingScene' 60
    if grep -q LandingScene <<<"$_play_pending"; then
        _play_pending=""
        answer_popups
        settle
        enter_name "$1"
        play_until 'afterEntry :: the village takes input' 60
    fi
    answer_popups
    settle
}

# begin_seeded 'JSON FIELDS' [game options...]: where a road part starts: the guest of an earlier
# part, or a new guest made from the login when the part runs first, seeded with the fields and
# signed in again with the options (the tap on the login's start button is made; the part goes on
# from the login's answer).
begin_seeded()
{
    local fields="$1"
    shift
    make_guest
    window_seed "$fields"
    window_restart "$@"
    # A player linked to the social network signs in by itself and goes straight to the village.
    wait_log 'addScene :: sceneName >> (LandingScene|MainScene)' 60
    if grep -q 'LandingScene' <<<"$WINDOW_LOG_MATCH"; then
        wait_still 10
        tap 480 365
    fi
}

# make_player NAME: another player on the server (the ally pick offers players who played lately).
make_player()
{
    local token
    token="$(curl -sf -X POST "http://127.0.0.1:$WINDOW_PORT/account/create" -H 'Content-Type: application/json' \
        -d "{\"authToken\": null, \"version\": \"1.0\", \"asset_version\": \"1.0\", \"requestId\": \"player-$1-1\"}" |
        python3 -c 'import json, sys; print(json.loads(json.load(sys.stdin)["data"])["authToken"])')" ||
        _window_fail "the server made no account for $1"
    curl -sf -X POST "http://127.0.0.1:$WINDOW_PORT/character/create" -H 'Content-Type: application/json' \
        -d "{\"authToken\": \"$token\", \"character\": {\"name\": \"$1\"}, \"requestId\": \"player-$1-2\"}" >/dev/null ||
        _window_fail "the server made no character for $1"
}

# settle: lets a panel's slide-in or a scene's fade end after the line that opened it (they take
# half a second; the village and the board never come to rest, their signs bob and blink).
settle() { sleep 0.8; }

# settle_figures: lets the figures a screen counts up to their values end their count (the status
# bar's level and balances, the result's XP: a second from the line that shows them).
settle_figures() { sleep 1.2; }

# wait_since LINE PATTERN [SECONDS]: waits until a line after log line LINE matches, whether or
# not a later wait has read past it (a fade that ends beside the lines being played).
wait_since()
{
    local from="$1" pattern="$2" deadline=$((SECONDS + ${3:-30}))
    until tail -n +"$((from + 1))" "$WINDOW_RUN/game.log" | grep -q -E -- "$pattern"; do
        [ "$SECONDS" -lt "$deadline" ] || _window_fail "no log line matching '$pattern' since line $from"
        sleep 0.05
    done
}

# answer_popups [SECONDS]: answers the messages that come within that quiet time (a login's
# notices over the village), each with its OK.
answer_popups()
{
    local quiet="${1:-2}" deadline match
    while :; do
        deadline=$((SECONDS + quiet))
        match=""
        while [ -z "$match" ] && [ "$SECONDS" -lt "$deadline" ]; do
            match="$(tail -n +"$((_window_log_line + 1))" "$WINDOW_RUN/game.log" | grep -n -E -m 1 -- ':: waits :: OK >> ')" || true
            [ -n "$match" ] || sleep 0.1
        done
        [ -n "$match" ] || return 0
        _window_log_line=$((_window_log_line + ${match%%:*}))
        _play_act "${match#*:}"
    done
}
