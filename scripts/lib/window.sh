# Plays the game in a real window on a virtual display, for scripts that walk a road and look at it.
# Sourced by road scripts (bash); needs the release build and the tools of install-deps.sh --tools.
#
#   source scripts/lib/window.sh
#   window_start OUT_DIR          # Xvfb, the local server, the game from an empty storage
#   wait_log 'LandingScene' 60    # a line of the game's log (stdout and stderr)
#   wait_still                    # the picture at rest (a fade that logs nothing has ended)
#   shot login                    # OUT_DIR/login.png
#   tap 480 320; drag 100 300 400 300; type 'Aiko'; key Return
#   window_restart --demo village # the game again on its storage (a stored account signs in)
#   window_seed '"pal": 40'      # the server's seeding call for this run's player (--test-seeding)
#
# Points are stage points of the 960 x 640 stage; they are turned into window pixels from the
# window's size as the game fits the stage into it ("showAll": scaled to fit, centred, black bars).
# Everything started here stops when the script exits. Logs: OUT_DIR/run/{game,server,xvfb}.log.
#
# WINDOW_STORAGE=DIR runs the game on that storage folder, kept as it is (a second start of the
# same device); by default every run starts from an empty one. WINDOW_GAME_STARTED holds the
# moment the game was started (nanoseconds, date +%s%N), for timing the way to a log line.

WINDOW_STAGE_WIDTH=960
WINDOW_STAGE_HEIGHT=640
WINDOW_SCREEN="${WINDOW_SCREEN:-1280x800x24}"
_WINDOW_GAME_GIVEN="${WINDOW_GAME:-}"
WINDOW_GAME="${WINDOW_GAME:-build/release/tessaroc}"
WINDOW_SERVER="${WINDOW_SERVER:-build/release/tessaroc-server}"

_window_pids=()
_window_log_line=0

# Builds the release game and local server the looks run (JOBS parallel jobs, 6 by default),
# unless WINDOW_GAME names a game already built elsewhere.
window_build()
{
    [ -z "${_WINDOW_GAME_GIVEN:-}" ] || return 0
    scripts/install-deps.sh --tools
    cmake --preset release >/dev/null
    cmake --build --preset release -j "${JOBS:-6}" --target tessaroc tessaroc-server
}

_window_fail()
{
    echo "window: $*" >&2
    exit 1
}

_window_stop()
{
    local pid i
    # The game first (it may still talk to the server), then the server, then the display.
    for ((i = ${#_window_pids[@]} - 1; i >= 0; i--)); do
        pid="${_window_pids[i]}"
        kill "$pid" 2>/dev/null || continue
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$pid" 2>/dev/null || true
    done
    _window_pids=()
}

# Waits until the command succeeds, up to seconds; false when it never did.
_window_until()
{
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

_window_has_content() { [ -s "$1" ]; }

_window_alive() { kill -0 "$1" 2>/dev/null; }

# window_start OUT_DIR [game options...]: a fresh run whose files all live below OUT_DIR/run.
window_start()
{
    local out="$1"
    shift
    for tool in Xvfb xdotool import; do
        command -v "$tool" >/dev/null || _window_fail "$tool is missing: run scripts/install-deps.sh --tools"
    done
    if [ ! -x "$WINDOW_GAME" ] || [ ! -x "$WINDOW_SERVER" ]; then
        _window_fail "build the release preset first"
    fi

    WINDOW_OUT="$(mkdir -p "$out" && cd "$out" && pwd)"
    WINDOW_RUN="$WINDOW_OUT/run"
    rm -rf "$WINDOW_RUN"
    mkdir -p "$WINDOW_RUN/server"
    trap _window_stop EXIT
    trap 'exit 130' INT TERM

    # A display of its own: Xvfb picks a free number and writes it to the descriptor.
    Xvfb -displayfd 3 -screen 0 "$WINDOW_SCREEN" -nolisten tcp 3>"$WINDOW_RUN/display" \
        >"$WINDOW_RUN/xvfb.log" 2>&1 &
    _window_pids+=($!)
    _window_until 10 _window_has_content "$WINDOW_RUN/display" || _window_fail "Xvfb did not start"
    DISPLAY=":$(tr -dc '0-9' <"$WINDOW_RUN/display")"
    export DISPLAY

    # The local server on a free port with a data folder of this run; it prints the port first.
    # WINDOW_SERVER_ARGS adds switches (a road script's --test-seeding, say); the play command has none.
    # shellcheck disable=SC2086
    "$WINDOW_SERVER" --port 0 --data "$WINDOW_RUN/server" ${WINDOW_SERVER_ARGS:-} >"$WINDOW_RUN/server.port" \
        2>"$WINDOW_RUN/server.log" &
    _window_pids+=($!)
    _window_until 10 _window_has_content "$WINDOW_RUN/server.port" ||
        _window_fail "the local server did not start; see $WINDOW_RUN/server.log"
    WINDOW_PORT="$(head -n 1 "$WINDOW_RUN/server.port" | tr -dc '0-9')"
    _window_game "$@"
}

# The game (again) on the running server and display, with the storage it left.
_window_game()
{
    local port="$WINDOW_PORT"
    # The game from an empty storage (or the one asked for); its key file beside the storage, not
    # the user's. Lines are flushed one by one so wait_log sees them as they come.
    local storage="${WINDOW_STORAGE:-$WINDOW_RUN/storage}"
    mkdir -p "$storage" "$storage.config"
    WINDOW_GAME_STARTED="$(date +%s%N)"
    XDG_CONFIG_HOME="$storage.config" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
        stdbuf -oL -eL "$WINDOW_GAME" --server "http://127.0.0.1:$port/" --storage "$storage" "$@" \
        >"$WINDOW_RUN/game.log" 2>&1 &
    WINDOW_GAME_PID=$!
    _window_pids+=("$WINDOW_GAME_PID")
    _window_log_line=0

    WINDOW_ID="$(timeout 30 xdotool search --sync --onlyvisible --name '^Tessaroc$' | head -n 1)" || true
    [ -n "$WINDOW_ID" ] || _window_fail "no game window; see $WINDOW_RUN/game.log"
    xdotool windowfocus --sync "$WINDOW_ID" 2>/dev/null || true
}

# Ends the game and starts it again on its storage, with the same server and display (a stored
# account signs in again). The game's earlier log moves aside.
window_restart()
{
    kill "$WINDOW_GAME_PID" 2>/dev/null || true
    wait "$WINDOW_GAME_PID" 2>/dev/null || true
    mv "$WINDOW_RUN/game.log" "$WINDOW_RUN/game.$(date +%s).log"
    _window_game "$@"
}

# The window pixel of a stage point, as "X Y".
_window_pixel()
{
    local geometry
    geometry="$(xdotool getwindowgeometry --shell "$WINDOW_ID")" || _window_fail "the game window is gone"
    local WIDTH HEIGHT
    eval "$(grep -E '^(WIDTH|HEIGHT)=' <<<"$geometry")"
    awk -v x="$1" -v y="$2" -v w="$WIDTH" -v h="$HEIGHT" -v sw="$WINDOW_STAGE_WIDTH" -v sh="$WINDOW_STAGE_HEIGHT" \
        'BEGIN { s = w / sw; if (h / sh < s) s = h / sh;
                 printf "%d %d\n", (w - sw * s) / 2 + x * s + 0.5, (h - sh * s) / 2 + y * s + 0.5 }'
}

_window_pointer()
{
    local px py
    read -r px py < <(_window_pixel "$1" "$2")
    xdotool mousemove --window "$WINDOW_ID" --sync "$px" "$py"
}

# tap X Y: a finger down and up at a stage point, held for a few frames as a finger is.
tap()
{
    _window_pointer "$1" "$2"
    xdotool mousedown 1
    sleep 0.05
    xdotool mouseup 1
}

# drag X1 Y1 X2 Y2 [STEPS]: down at the first point, moves in steps over several frames, up at the last.
drag()
{
    local steps="${5:-10}" i
    _window_pointer "$1" "$2"
    xdotool mousedown 1
    for ((i = 1; i <= steps; i++)); do
        sleep 0.02
        _window_pointer "$(awk -v a="$1" -v b="$3" -v i="$i" -v n="$steps" 'BEGIN { print a + (b - a) * i / n }')" \
            "$(awk -v a="$2" -v b="$4" -v i="$i" -v n="$steps" 'BEGIN { print a + (b - a) * i / n }')"
    done
    sleep 0.02
    xdotool mouseup 1
}

# type TEXT: keys typed into the focused text field.
type()
{
    xdotool type --delay 30 -- "$1"
}

# key NAME: one key press by its X name (Return, BackSpace, Escape, ctrl+a).
key()
{
    xdotool key -- "$1"
}

# shot NAME: the window as OUT_DIR/NAME.png.
shot()
{
    import -window "$WINDOW_ID" "$WINDOW_OUT/$1.png" || _window_fail "no screenshot $1"
    echo "window: $WINDOW_OUT/$1.png"
}

# wait_still [SECONDS]: waits until the window shows the same pixels in two looks a few frames
# apart (a fade or a slide has ended), for what no log line marks.
wait_still()
{
    local seconds="${1:-10}" deadline before now
    deadline=$((SECONDS + seconds))
    before=""
    while :; do
        import -window "$WINDOW_ID" "$WINDOW_RUN/still.png" || _window_fail "the game window is gone"
        now="$(identify -format '%#' "$WINDOW_RUN/still.png")"
        [ "$now" = "$before" ] && return 0
        [ "$SECONDS" -lt "$deadline" ] || _window_fail "the window did not come to rest in ${seconds}s"
        before="$now"
        sleep 0.1
    done
}

# wait_log PATTERN [SECONDS]: waits for a line of the game's log matching the extended regular
# expression, after the line the previous wait_log matched (log_mark skips what came so far);
# the line is left in WINDOW_LOG_MATCH.
wait_log()
{
    local pattern="$1" seconds="${2:-30}" deadline match
    deadline=$((SECONDS + seconds))
    while :; do
        match="$(tail -n +"$((_window_log_line + 1))" "$WINDOW_RUN/game.log" | grep -n -E -m 1 -- "$pattern")" || true
        if [ -n "$match" ]; then
            _window_log_line=$((_window_log_line + ${match%%:*}))
            WINDOW_LOG_MATCH="${match#*:}"
            return 0
        fi
        _window_alive "$WINDOW_GAME_PID" || { tail -n 20 "$WINDOW_RUN/game.log" >&2; _window_fail "the game ended before: $pattern"; }
        if [ "$SECONDS" -ge "$deadline" ]; then
            tail -n 20 "$WINDOW_RUN/game.log" >&2
            _window_fail "no log line matching '$pattern' in ${seconds}s; see $WINDOW_RUN/game.log"
        fi
        sleep 0.1
    done
}

# log_mark: the next wait_log looks only at lines that come from now on.
log_mark()
{
    _window_log_line="$(wc -l <"$WINDOW_RUN/game.log")"
}

# The account of the guest the game made first on this run's server, or "": the players a script
# makes itself (make_player in play.sh, requests "player-...") are not the game's.
window_guest()
{
    awk '/character\/create :: account [0-9]/ && !/ :: request player-/ {
             for (i = 1; i < NF; i++) if ($i == "account") { print $(i + 1); exit }
         }' "$WINDOW_RUN/server.log"
}

# window_seed 'JSON FIELDS': puts the signed-in player where the next run needs it (quests done,
# things, balances) through the server's test seeding call (WINDOW_SERVER_ARGS=--test-seeding).
window_seed()
{
    local account
    account="$(window_guest)"
    [ -n "$account" ] || _window_fail "no account in the server's log"
    local reply
    reply="$(curl -sf -X POST "http://127.0.0.1:$WINDOW_PORT/__test/seed" -H 'Content-Type: application/json' \
        -d "{\"account\": $account, \"requestId\": \"seed-$(date +%s%N)\", $1}")" || true
    grep -q '"data"' <<<"$reply" || _window_fail "the seeding call failed: $reply"
}
