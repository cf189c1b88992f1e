# Shared steps of the end-to-end scripts. Sourced with GAME_DIR set; runs under Xvfb.
set -u

fail() {
    echo "FAIL: $*"
    for f in out.txt err.txt; do
        [ -f "$SCRATCH/$f" ] && { echo "--- game $f:"; tail -n 20 "$SCRATCH/$f"; }
    done
    exit 1
}

# A scratch copy of the game folder, so no test touches a player's files.
make_scratch_game() {
    SCRATCH=$(mktemp -d /tmp/vove2e-XXXXXX)
    cp -r "$GAME_DIR"/. "$SCRATCH"/
    rm -f "$SCRATCH/settings.ini"
    # SIGKILL: the game turns SIGTERM into a quit request, which a pause screen or dialog left open by a
    # failed check would ignore, and a game left running loads the machine for every test after it.
    trap 'kill -KILL $GAME_PID 2>/dev/null; rm -rf "$SCRATCH"' EXIT
}

# Holds the scene at half the window in the scratch game's matches. Left to follow the frame time, the scene
# turns sharper or blurrier every few seconds on a loaded machine, and pixels behind the HUD change with it.
steady_scene() { echo SCENE_SCALE=50 >>"$SCRATCH/settings.ini"; }

# Starts the game in the scratch folder; output goes to $SCRATCH/out.txt.
start_game() {
    (cd "$SCRATCH" && exec ./vovudid "$@" >out.txt 2>err.txt) &
    GAME_PID=$!
}

# Waits up to $1 seconds for the game window and prints its id.
wait_window() {
    i=0
    while [ $i -lt $(($1 * 10)) ]; do
        id=$(xdotool search --name "Vov Udid v0.96" 2>/dev/null | head -n 1)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# Waits up to $1 seconds for the game to exit; sets EXIT_CODE. Not to be run in $(...):
# only this shell can reap the game, and an unreaped game still answers kill -0.
wait_exit() {
    ( sleep "$1"; kill -KILL $GAME_PID ) >/dev/null 2>&1 &
    watchdog=$!
    wait $GAME_PID
    EXIT_CODE=$?
    pkill -P $watchdog 2>/dev/null
    kill $watchdog 2>/dev/null
    [ $EXIT_CODE -lt 128 ]
}

# The game in the scratch folder with no display at all: help, version and the headless modes.
headless() { env -u DISPLAY ./vovudid "$@"; }

screenshot() { import -window root "$1"; }

# Real key presses (XTEST) into the game window; there is no window manager under Xvfb.
press() {  # window id, keys...
    w=$1; shift
    xdotool windowfocus --sync "$w" 2>/dev/null || xdotool windowfocus "$w"
    xdotool key "$@"
}

# Ends a match as a player does: Escape, the pause screen's Quit, the end screen's Back to Menu; then waits up to
# $2 seconds for the game to exit (wait_exit).
quit_match() {  # window id, seconds
    press "$1" Escape
    sleep 1.5
    xdotool mousemove --window "$1" 320 231 click 1  # "Quit", the last row of a match started from the command line (no Settings)
    sleep 2
    xdotool mousemove --window "$1" 320 141 click 1  # "Back to Menu", under "Retry"
    wait_exit "$2"
}
