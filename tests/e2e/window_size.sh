# The window opens at the size of settings.ini (800 x 600 without one); closing it exits cleanly.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

check_size() {  # expected width, height
    id=$(wait_window 20) || fail "no game window"
    sleep 0.5
    geom=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
    [ "$geom" = "$1x$2" ] || fail "window is $geom, expected $1x$2"
    echo "window $geom"
}

make_scratch_game
start_game
check_size 800 600
press "$(wait_window 5)" Escape
wait_exit 20 || fail "game did not exit after Escape"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ "$(tail -n 1 "$SCRATCH/out.txt")" = "Exited cleanly" ] || fail "last line: $(tail -n 1 "$SCRATCH/out.txt")"

printf 'XRES=1024\nYRES=768\n' > "$SCRATCH/settings.ini"
start_game
check_size 1024 768
screenshot "$SCRATCH/shot.png"
# A quit request (SDL turns SIGTERM into the same event as closing the window) ends it the same way.
kill -TERM $GAME_PID
wait_exit 20 || fail "game did not exit after close"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ "$(tail -n 1 "$SCRATCH/out.txt")" = "Exited cleanly" ] || fail "last line: $(tail -n 1 "$SCRATCH/out.txt")"
# The game never writes settings at exit.
[ "$(cat "$SCRATCH/settings.ini")" = "$(printf 'XRES=1024\nYRES=768')" ] || fail "settings.ini changed"
echo "1 passed, 0 failed"
