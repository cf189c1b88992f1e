# A binding written into settings.ini moves the player at once in a skirmish, and the old key no longer does;
# F1 shows the key list over the frozen view until any key, and F2 saves the frame as shown, HUD included,
# to Screenshots/ without writing over an earlier shot.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

make_scratch_game
SHOTS=${E2E_SHOTS:-$SCRATCH}
mkdir -p "$SHOTS"
printf 'KEY_BACK=k\nKEY_FORWARD=nonsense\n' > "$SCRATCH/settings.ini"
steady_scene

shot() { import -window "$WIN" "$SHOTS/$1.png"; }
# Pixels that differ by more than the fuzz between two shots in a region (WxH+X+Y).
diff_px() {
    convert "$1" -crop "$3" +repage "$SCRATCH/da.png"
    convert "$2" -crop "$3" +repage "$SCRATCH/db.png"
    compare -metric AE -fuzz 8% "$SCRATCH/da.png" "$SCRATCH/db.png" null: 2>&1 | sed 's/[^0-9].*//'
}
# How far the view moved: the region averaged down to a tenth of its side, pixels differing by over 8%. The
# averaging keeps a change of the scene's render scale (a sharper or blurrier picture of the same view) from
# counting as a step; a real step moves whole hills and trees.
coarse_px() {
    convert "$1" -crop "$3" +repage -scale 10% "$SCRATCH/ca.png"
    convert "$2" -crop "$3" +repage -scale 10% "$SCRATCH/cb.png"
    compare -metric AE -fuzz 8% "$SCRATCH/ca.png" "$SCRATCH/cb.png" null: 2>&1 | sed 's/[^0-9].*//'
}
game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }
# Holds a key for two seconds.
hold() {
    xdotool keydown "$1"
    sleep 2
    xdotool keyup "$1"
    sleep 0.7
}
# The view below the resource bar and above the tool row: the ship's numbers change on their own.
VIEW=800x420+0+60
MIDDLE=500x300+150+150

# Waits until two shots a second apart hardly differ: the player has landed and the hint has gone.
wait_still() {
    i=0
    while [ $i -lt 40 ]; do
        shot still_a
        sleep 1
        shot still_b
        bright=$(convert "$SHOTS/still_b.png" -colorspace Gray -format '%[fx:mean]' info:)
        # The window is black while the world is generated.
        if awk -v m="$bright" 'BEGIN { exit !(m > 0.2) }' &&
            [ "$(diff_px "$SHOTS/still_a.png" "$SHOTS/still_b.png" $VIEW)" -lt 1500 ]; then
            sleep 2
            return 0
        fi
        i=$((i + 1))
    done
    fail "the view never came to rest"
}

start_game --skirmish --seed 5
WIN=$(wait_window 30) || fail "no game window"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
sleep 3
shot hint
wait_still
game_alive || fail "the game ended before it was played"
grep -q 'Unknown key name "nonsense" for KEY_FORWARD; using its default' "$SCRATCH/err.txt" ||
    fail "no word about the unknown key name"
[ "$(grep -c 'Unknown key name' "$SCRATCH/err.txt")" = 1 ] || fail "the unknown name was reported more than once"

shot stand
hold s
shot after_old_key
hold k
shot after_k
# Of the 80 x 42 averaged view: a two-second walk changes about a third, standing still almost none.
still=$(coarse_px "$SHOTS/stand.png" "$SHOTS/after_old_key.png" $VIEW)
moved=$(coarse_px "$SHOTS/after_old_key.png" "$SHOTS/after_k.png" $VIEW)
echo "of 3360 averaged pixels, changed holding s: $still, holding k: $moved"
[ "$moved" -gt 500 ] || fail "holding k (KEY_BACK) hardly moved the view ($moved of 3360)"
[ "$still" -lt 100 ] || fail "the old key s still moves the player ($still of 3360)"
# The unknown name left Forward on its default, w.
hold w
shot after_w
walked=$(coarse_px "$SHOTS/after_k.png" "$SHOTS/after_w.png" $VIEW)
echo "holding w: $walked"
[ "$walked" -gt 500 ] || fail "w did not walk with KEY_FORWARD misspelt ($walked of 3360)"

# F1: the key list over the frozen view; any key closes it.
press "$WIN" F1
sleep 1
shot help
game_alive || fail "the game ended on F1"
[ "$(diff_px "$SHOTS/after_w.png" "$SHOTS/help.png" $MIDDLE)" -gt 40000 ] || fail "no help over the view"
sleep 1
shot help_later
[ "$(diff_px "$SHOTS/help.png" "$SHOTS/help_later.png" $VIEW)" -lt 500 ] || fail "the view moved under the help"
press "$WIN" x
sleep 1
shot help_closed
[ "$(diff_px "$SHOTS/help.png" "$SHOTS/help_closed.png" $MIDDLE)" -gt 40000 ] || fail "a key did not close the help"

# F2: the frame as shown, HUD included, to Screenshots/0001.png, then 0002.png.
# Waits up to 20 seconds for a line of the game's standard output.
wait_line() {
    i=0
    while [ $i -lt 40 ]; do
        grep -qx "$1" "$SCRATCH/out.txt" && return 0
        sleep 0.5
        i=$((i + 1))
    done
    return 1
}
press "$WIN" F2
wait_line 'Screenshot saved: Screenshots/0001.png' || fail "no line naming the screenshot"
shot shown
[ -f "$SCRATCH/Screenshots/0001.png" ] || fail "F2 saved nothing: $(ls "$SCRATCH/Screenshots" 2>&1)"
cp "$SCRATCH/Screenshots/0001.png" "$SHOTS/saved_by_f2.png"
size=$(identify -format '%wx%h' "$SCRATCH/Screenshots/0001.png")
[ "$size" = "800x600" ] || fail "the screenshot is $size"
# The tool row and the crosshair are the HUD: the saved frame has them as the window shows them.
tools=240x80+140+520
[ "$(diff_px "$SCRATCH/Screenshots/0001.png" "$SHOTS/shown.png" $tools)" -lt 200 ] || fail "the screenshot lacks the HUD"
[ "$(diff_px "$SCRATCH/Screenshots/0001.png" "$SHOTS/shown.png" 800x600+0+0)" -lt 20000 ] ||
    fail "the screenshot is not the frame shown"
before=$(md5sum < "$SCRATCH/Screenshots/0001.png")
press "$WIN" F2
wait_line 'Screenshot saved: Screenshots/0002.png' || fail "a second F2 saved no second file"
[ "$(md5sum < "$SCRATCH/Screenshots/0001.png")" = "$before" ] || fail "the first screenshot was written over"

press "$WIN" Escape
sleep 1.5
xdotool mousemove --window "$WIN" 320 231 click 1  # "Quit", the last row (a match from the command line has no Settings)
sleep 2
xdotool mousemove --window "$WIN" 320 141 click 1  # "Back to Menu", under "Retry"
wait_exit 20 || fail "the game did not finish"
[ "$(tail -n 1 "$SCRATCH/out.txt")" = "Exited cleanly" ] || fail "last line: $(tail -n 1 "$SCRATCH/out.txt")"
echo "controls keys passed"
