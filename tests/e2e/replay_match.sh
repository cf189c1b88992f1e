# A match played on screen with real input (walk, look, dig, place two blocks, activate them into a factory,
# open its panel and press its button, quit) writes a replay that --verify plays to the same end; --replay then
# shows it on the window from the player's view, start, middle and end kept as pictures in $SHOTS.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

make_scratch_game
steady_scene
SHOTS=${SHOTS:-$SCRATCH}
mkdir -p "$SHOTS"
shot() { import -window "$WIN" "$SHOTS/$1.png"; }
game_alive() { kill -0 "$GAME_PID" 2>/dev/null; }
diff_px() {  # a.png b.png region
    convert "$SHOTS/$1.png" -crop "$3" +repage "$SCRATCH/da.png"
    convert "$SHOTS/$2.png" -crop "$3" +repage "$SCRATCH/db.png"
    compare -metric AE -fuzz 8% "$SCRATCH/da.png" "$SCRATCH/db.png" null: 2>&1 | sed 's/[^0-9].*//'
}

builder="$GAME_DIR/../tools/vov_campaign"
[ -x "$builder" ] || fail "no campaign builder at $builder"
mkdir -p "$SCRATCH/field"
"$builder" "$(dirname "$0")/replay_field" "$SCRATCH/field" >/dev/null || fail "the test field was not built"
cp "$SCRATCH/field/01 Landing" "$SCRATCH/Maps/replay_field.map"

start_game --play Maps/replay_field.map
WIN=$(wait_window 30) || fail "no game window"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
sleep 4  # the player drops onto the field
game_alive || fail "the game ended before it was played"

xdotool keydown w; sleep 0.4; xdotool keyup w  # walk toward the ship
sleep 1
xdotool mousemove --window "$WIN" 400 300; sleep 0.3
for step in 1 2 3 4 5 6; do  # look down at the ground just ahead, a hand's move at a time inside the window
    xdotool mousemove_relative -- 0 250
    sleep 0.2
done
sleep 0.5
press "$WIN" 1
xdotool click 3  # dig
sleep 1.5
press "$WIN" 3
xdotool click 3  # a matter block into the hole
sleep 0.5
xdotool click 3  # and one on top of it
sleep 0.5
press "$WIN" 2
xdotool click 3  # activate: two matter blocks make a factory
sleep 0.5
shot played_before_panel
xdotool click 1  # its panel
sleep 1
shot panel
xdotool mousemove --window "$WIN" 360 381 click 1  # "Mode", the row under the nine readings
sleep 0.5
shot panel_pressed
press "$WIN" Escape
sleep 0.5
quit_match "$WIN" 20 || fail "the game did not finish after the end screen"
grep -q '^Match over: failure' "$SCRATCH/out.txt" || fail "no match summary"
replay=$(sed -n 's/^Replay saved: //p' "$SCRATCH/out.txt")
[ -n "$replay" ] || fail "no replay saved"
case "$replay" in Replays/replay_field-*.replay) ;; *) fail "replay saved as $replay" ;; esac
[ -f "$SCRATCH/$replay" ] || fail "no file at $replay"
for verb in move look tool dig place activate panel pause leave; do
    grep -q "^[0-9]* $verb\\b" "$SCRATCH/$replay" || fail "the replay has no $verb: $(cat "$SCRATCH/$replay")"
done
grep -q "^[0-9]* panel [0-9 ]* 0 1$" "$SCRATCH/$replay" || fail "the factory's Mode button was not taken down"
[ "$(diff_px panel panel_pressed 200x60+260+350)" -gt 50 ] || fail "the Mode button did not change on screen"

cd "$SCRATCH"
verify=$(headless --verify "$replay" 2>err.txt)
code=$?
echo "$verify"
[ "$code" = 0 ] || fail "--verify exit code $code: $verify $(cat err.txt)"
[ "$(echo "$verify" | tail -n 1)" = verified ] || fail "not verified: $verify"
echo "$verify" | head -n 1 | grep -q '^result=2 ticks=' || fail "no summary line: $verify"
bytes=$(wc -c < "$replay")
echo "replay: $bytes bytes for $(sed -n 's/^end //p' "$replay") ticks:"
cat "$replay"

# A changed map is refused, never played wrong.
cp Maps/replay_field.map Maps/replay_field.keep
printf 'x' >> Maps/replay_field.map
headless --verify "$replay" >out2.txt 2>err2.txt
[ $? = 1 ] || fail "a replay of a changed map was played"
grep -q "is not the one it was played on" err2.txt || fail "no reason given: $(cat err2.txt)"
start_game --replay "$replay"
wait_exit 60 || fail "--replay of a changed map did not stop"
[ "$EXIT_CODE" = 1 ] || fail "--replay of a changed map: exit code $EXIT_CODE"
grep -q "is not the one it was played on" "$SCRATCH/err.txt" || fail "--replay gave no reason: $(cat "$SCRATCH/err.txt")"
mv Maps/replay_field.keep Maps/replay_field.map

# Watching it: the view at the start, in the middle and at the end, at double speed for the middle stretch.
start_game --replay "$replay"
WIN=$(wait_window 60) || fail "no window for the replay"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
sleep 1.5
shot replay_start
press "$WIN" plus
sleep 3
shot replay_middle
press "$WIN" plus plus  # on at 8x to the end
i=0
until grep -q '^Replay over' "$SCRATCH/out.txt" || [ $i -ge 120 ]; do sleep 0.5; i=$((i + 1)); done
grep -q '^Replay over at tick .*: failure' "$SCRATCH/out.txt" || fail "the replay never ended: $(cat "$SCRATCH/out.txt")"
sleep 1
shot replay_end
press "$WIN" Escape
wait_exit 20 || fail "the replay did not close on Escape"
[ "$EXIT_CODE" = 0 ] || fail "--replay exit code $EXIT_CODE"
# The end as watched shows what the end of play showed: the factory the player made stands before the view.
[ "$(diff_px replay_start replay_end 800x600+0+0)" -gt 2000 ] || fail "the replay's end looks like its start"
grep -q 'diverged' "$SCRATCH/out.txt" && fail "the replay drifted while watched"
echo "1 passed, 0 failed"
