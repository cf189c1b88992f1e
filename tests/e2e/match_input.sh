# Mission 01 played with real input around its dialogs and screens: a walking key let go while a dialog is
# up stops the walk; dialog lines are not skipped by keys already held; closing a dialog or the pause screen
# leaves the view where it was, and a nudge of the mouse turns it by the nudge only; running into the world's
# side stops the player there, on the ground. Screenshots go to $SHOTS (default: the scratch folder).
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

make_scratch_game
steady_scene
SHOTS=${SHOTS:-$SCRATCH}
mkdir -p "$SHOTS"

game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }
# How different two views are: the picture between the HUD's rows, averaged down to 80 x 40 (a grass texture
# shimmers under the slightest turn; a real turn or step moves whole trees), pixels differing by over 8%.
diff_px() {
    for n in "$1" "$2"; do convert "$SHOTS/$n.png" -crop 800x400+0+70 +repage -scale 10% "$SCRATCH/small_$n.png"; done
    compare -metric AE -fuzz 8% "$SCRATCH/small_$1.png" "$SCRATCH/small_$2.png" null: 2>&1 | sed 's/[^0-9].*//'
}
# Two shots of the same view: under 5% of the averaged picture differs.
same_view() {
    d=$(diff_px "$1" "$2")
    echo "$1 -> $2: $d of 3200 differ"
    [ "$d" -lt 160 ]
}
# A dialog is up when the world is drawn (the window is not black) and the middle of the dialog's panel,
# below the line's text, is dark.
dialog_in() {  # picture
    drawn=$(convert "$1" -colorspace gray -format "%[fx:mean>0.1]" info:)
    dark=$(convert "$1" -crop 100x40+500+245 +repage -colorspace gray -format "%[fx:mean<0.12]" info:)
    [ "$drawn" = 1 ] && [ "$dark" = 1 ]
}
dialog_up() {
    import -window "$WIN" "$SCRATCH/probe.png" 2>/dev/null || return 1
    dialog_in "$SCRATCH/probe.png"
}
# A check of what the player sees: every one runs, so one run shows each fault; the script fails at the end.
PASSED=0
FAILED=0
check() {  # message, command...
    msg=$1
    shift
    if "$@"; then PASSED=$((PASSED + 1)); else echo "FAIL: $msg"; FAILED=$((FAILED + 1)); fi
}
# Clicks away the dialog line that is up, away from the middle of the window. LINES counts the lines clicked
# away, so the script knows which lessons have come while it was busy with a check.
LINES=0
click_dialog() {
    sleep 0.6
    xdotool mousemove --window "$WIN" 150 500 click 1
    LINES=$((LINES + 1))
    sleep 1
}
clear_dialogs() {
    n=0
    while dialog_up && [ $n -lt 6 ]; do
        click_dialog
        n=$((n + 1))
    done
}
# A picture of the view with no dialog over it. On a loaded machine the screenshots and comparisons take long
# enough that the mission's next lesson can arrive in the middle of a check; closing a dialog leaves the view
# as it was (checked below), so the check goes on past it.
shot() {
    n=0
    while import -window "$WIN" "$SHOTS/$1.png" && dialog_in "$SHOTS/$1.png" && [ $n -lt 6 ]; do
        click_dialog
        n=$((n + 1))
    done
}
# A picture of whatever is on screen.
shot_raw() { import -window "$WIN" "$SHOTS/$1.png"; }
# The pause screen is up when its Resume bar, over the sky, is dark and no dialog covers that place.
paused_up() {
    import -window "$WIN" "$SCRATCH/probe.png" 2>/dev/null || return 1
    [ "$(convert "$SCRATCH/probe.png" -crop 150x12+245+135 +repage -colorspace gray -format "%[fx:mean<0.3]" info:)" = 1 ] &&
        ! dialog_in "$SCRATCH/probe.png"
}
# Escape until the pause screen shows: a lesson that arrives just before the key takes it instead.
pause() {
    for try in 1 2 3; do
        clear_dialogs
        press "$WIN" Escape
        wait_paused 0 10 && return 0
    done
    return 1
}
# Waits up to $2 seconds until `paused_up` answers $1 (0: up, 1: gone). A loaded machine can take over a second
# to draw the frame after a key or a click.
wait_paused() {
    i=0
    while [ $i -lt $(($2 * 4)) ]; do
        paused_up
        [ $? = "$1" ] && return 0
        sleep 0.25
        i=$((i + 1))
    done
    return 1
}
wait_dialog() {  # up to $1 seconds by the clock: a screenshot takes a while on a loaded machine
    until_s=$(($(date +%s) + $1))
    while [ "$(date +%s)" -lt "$until_s" ]; do
        dialog_up && return 0
        sleep 0.1
    done
    return 1
}

start_game --play "Campaign/01 Landing"
WIN=$(wait_window 30) || fail "no game window"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
wait_dialog 30 || fail "the opening dialog never showed"
shot_raw dialog_opening
# Four lines; each takes a fresh key once it has been up a moment.
for line in 1 2 3 4; do
    sleep 0.8
    press "$WIN" Return
done
sleep 0.5
dialog_up && fail "the opening dialog did not close after four presses"
game_alive || fail "the game ended after the opening dialog"

# The next lesson comes some seconds on. Strafe left and right in turns
# until the dialog is up (the player stays near the middle of the field, however slow the ticks come), let go
# of the key held then, and click the two lines away from the middle of the window. A player who never stops
# walking gets the lesson only once it has waited its longest, ten seconds; its lines then let a press go by
# for a second and a half, as that press was meant for the game.
held=""
for turn in $(seq 40); do
    key=a
    [ $((turn % 2)) = 0 ] && key=d
    xdotool windowfocus "$WIN"
    xdotool keydown $key
    held=$key
    sleep 0.1
    dialog_up && break
    sleep 0.5
    dialog_up && break
    xdotool keyup $key
    held=""
done
[ -n "$held" ] || fail "the second dialog never showed"
shot_raw dialog_second
xdotool keyup $held
sleep 1.7
xdotool mousemove --window "$WIN" 600 450 click 1
sleep 1.7
xdotool click 1
sleep 1  # the body's own speed dies away
dialog_up && fail "the second dialog did not close after two clicks"
shot after_dialog
sleep 1
shot after_dialog_1s
check "the player walks on after letting go of A during the dialog" same_view after_dialog after_dialog_1s
# A tap of A stops a walk that went on, so the checks below stand on their own.
press "$WIN" $held
sleep 1
shot before_nudge
xdotool mousemove_relative -- 1 0
sleep 0.5
shot after_dialog_nudge
check "the view jumped at the first motion after the dialog" same_view before_nudge after_dialog_nudge

# The pause screen: resume with its button, the pointer left on it; a nudge turns the view by the nudge only.
pause || fail "the pause screen never showed"
shot_raw paused
xdotool mousemove --window "$WIN" 320 111 click 1  # "Resume", the first row
wait_paused 1 15 || fail "the pause screen did not close on Resume"
sleep 0.5
shot resumed
game_alive || fail "the game ended on Resume"
check "the view changed across the pause screen" same_view after_dialog_nudge resumed
xdotool mousemove_relative -- 0 1
sleep 0.5
shot resumed_nudge
check "the view jumped at the first motion after the pause screen" same_view resumed resumed_nudge

# The next lesson: click it away from the middle too. The two after the second have three lines between them
# (one, then two); a check above may have clicked some away already, or the Escape that asked for the pause
# screen may have taken a line that had just come. Lessons come ten seconds apart or more, so one still to
# come shows within a minute; when none does, one must have been clicked away during the checks.
if [ "$LINES" -lt 3 ] && wait_dialog 60; then
    # A lesson has at most two lines: one click each.
    click_dialog
    dialog_up && click_dialog
    dialog_up && fail "the third dialog did not close"
else
    [ "$LINES" -gt 0 ] || fail "the third dialog never showed"
    echo "the later lessons came during the checks ($LINES lines clicked away)"
fi
shot after_third
xdotool mousemove_relative -- 1 1
sleep 0.5
shot after_third_nudge
check "the view jumped at the first motion after the third dialog" same_view after_third after_third_nudge

# Run left into the world's side (some 30 cells away) until the view holds still, pressed against it; let go:
# the player stands there on the ground, neither up the side nor out of the world.
xdotool windowfocus "$WIN"
xdotool keydown shift keydown a
sleep 1
shot edge_0
for i in $(seq 12); do
    sleep 1
    shot edge_$i
    same_view edge_$((i - 1)) edge_$i && break
done
cp "$SHOTS/edge_$i.png" "$SHOTS/edge_pushing.png"
xdotool keyup a keyup shift
sleep 1.5
shot edge_released
sleep 1
shot edge_released_1s
check "pushing into the world's side never came to rest" [ "$i" -lt 12 ]
check "the player does not stay at the side after letting go" same_view edge_released edge_released_1s
game_alive || fail "the game ended at the world's side"

pause || fail "the pause screen never showed to quit"
xdotool mousemove --window "$WIN" 320 231 click 1  # "Quit", the last row (a match from the command line has no Settings)
wait_paused 1 15
sleep 1
xdotool mousemove --window "$WIN" 320 141 click 1  # "Back to Menu" on the end screen, under "Retry"
wait_exit 20 || fail "the game did not finish after the end screen"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
[ "$(tail -n 1 "$SCRATCH/out.txt")" = "Exited cleanly" ] || fail "last line: $(tail -n 1 "$SCRATCH/out.txt")"
echo "$PASSED passed, $FAILED failed"
[ "$FAILED" = 0 ]
