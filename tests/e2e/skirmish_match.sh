# A skirmish started from the command line, played with real input: dig, walk, pause and resume,
# quit to the end screen and back, and the process ends with "Exited cleanly". Screenshots of each
# screen are kept in $SHOTS (default: the scratch folder, removed at the end) for a person to look at.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

make_scratch_game
SHOTS=${SHOTS:-$SCRATCH}
mkdir -p "$SHOTS"
steady_scene

# Pixels that differ by more than the fuzz between two shots, over the whole window or one region (WxH+X+Y).
diff_px() {  # a.png b.png [region]
    if [ -n "${3:-}" ]; then
        convert "$1" -crop "$3" +repage "$SCRATCH/da.png"
        convert "$2" -crop "$3" +repage "$SCRATCH/db.png"
        set -- "$SCRATCH/da.png" "$SCRATCH/db.png"
    fi
    compare -metric AE -fuzz 8% "$1" "$2" null: 2>&1 | sed 's/[^0-9].*//'
}

shot() { import -window "$WIN" "$SHOTS/$1.png"; }
click_at() { xdotool mousemove --window "$WIN" "$1" "$2" click "${3:-1}"; }
game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }

start_game --skirmish --seed 7
WIN=$(wait_window 30) || fail "no game window"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
sleep 10  # the player drops onto the ground
game_alive || fail "the game ended before it was played: $(tail -n 3 "$SCRATCH/err.txt")"
# The player starts behind the ship, facing it: look down at the ground a step ahead, short of the ship.
xdotool mousemove --window "$WIN" 400 300
sleep 0.3
for step in 1 2 3 4 5 6; do
    xdotool mousemove_relative -- 0 250
    sleep 0.2
done
sleep 1

# Digging the block under the crosshair (the dig tool is in hand at the start): the removal frame shows
# at once, the block stays for 30 ticks (half a second), then it is gone and the ship's matter count,
# the first number of the HUD, goes up.
shot before_dig
matter=30x20+52+20
# The block a step ahead fills much of the view: the region holds its whole outline, where the removal frame shows.
aim=240x240+280+180
xdotool mousemove --window "$WIN" 400 300 click 3
# Three quick shots inside the half second: a loaded machine can take a while to draw the frame after a click.
for n in 1 2 3; do
    sleep 0.1
    shot digging_$n
done
sleep 3
shot dug
# A shot still unlike the dug view shows the block going: its matter must not have come yet. On a loaded machine
# a late shot may already show the block gone and the matter in; it proves nothing either way.
removal=0
for n in 1 2 3; do
    shot=$SHOTS/digging_$n.png
    [ "$(diff_px "$shot" "$SHOTS/dug.png" $aim)" -gt 300 ] || continue
    [ "$(diff_px "$SHOTS/before_dig.png" "$shot" $aim)" -gt 300 ] && removal=1
    [ "$(diff_px "$SHOTS/before_dig.png" "$shot" $matter)" -eq 0 ] || fail "the matter came before the block went"
done
[ "$removal" = 1 ] || fail "no removal frame on the block"
[ "$(diff_px "$SHOTS/before_dig.png" "$SHOTS/dug.png" $matter)" -gt 20 ] || fail "digging brought no matter"
[ "$(diff_px "$SHOTS/before_dig.png" "$SHOTS/dug.png" $aim)" -gt 300 ] || fail "the dug block is still there"
echo "dug a block"

# Walking forward for two seconds changes the view.
shot stand
xdotool keydown w
sleep 2
xdotool keyup w
sleep 0.5
shot walked
moved=$(diff_px "$SHOTS/stand.png" "$SHOTS/walked.png")
echo "pixels changed by walking: $moved"
[ "$moved" -gt 20000 ] || fail "walking forward hardly changed the view ($moved pixels)"

# Escape opens the pause screen, a second Escape resumes.
buttons=160x40+240+100  # the first two button rows of a panel
press "$WIN" Escape
sleep 1.5
shot paused
game_alive || fail "the game ended on Escape"
[ "$(diff_px "$SHOTS/walked.png" "$SHOTS/paused.png" $buttons)" -gt 1500 ] || fail "no pause panel"
press "$WIN" Escape
sleep 1.5
shot resumed
[ "$(diff_px "$SHOTS/paused.png" "$SHOTS/resumed.png" $buttons)" -gt 1500 ] || fail "the pause panel stayed"

# Pause again and quit: the end screen waits for "Back to Menu".
press "$WIN" Escape
sleep 1.5
click_at 320 231  # "Quit", the last row (no Settings from the command line)
sleep 2
shot ended
game_alive || fail "the game ended without an end screen"
[ "$(diff_px "$SHOTS/resumed.png" "$SHOTS/ended.png" $buttons)" -gt 1500 ] || fail "no end screen"
click_at 320 141  # "Back to Menu", under "Retry"
wait_exit 20 || fail "the game did not finish after the end screen"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE: $(tail -n 3 "$SCRATCH/err.txt")"
[ "$(tail -n 1 "$SCRATCH/out.txt")" = "Exited cleanly" ] || fail "last line: $(tail -n 1 "$SCRATCH/out.txt")"
# The ticks the match lasted, which a quit match has as much as a won one.
grep -E '^Match over: failure after [1-9][0-9]* ticks$' "$SCRATCH/out.txt" ||
    fail "no match summary with its length: $(grep '^Match over' "$SCRATCH/out.txt")"
# SCENE_SCALE held the scene at half the window however the frames ran.
grep -E '^Match paced at .*, scene at 50%$' "$SCRATCH/out.txt" ||
    fail "the pinned scene scale did not hold: $(grep '^Match paced' "$SCRATCH/out.txt")"
echo "1 passed, 0 failed"
