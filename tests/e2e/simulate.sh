# The headless modes of the real binary: --generate a skirmish map, then --simulate it for 10 000 ticks
# with no display at all, twice with the same seeds; the summary line and the saved world must repeat.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

GAME_PID=  # no windowed game in this script; the clean-up trap names it
make_scratch_game
cd "$SCRATCH" || fail "no scratch folder"

headless --seed 1 --generate gen.map --enemies 3 --trees 2 >gen.out 2>gen.err || fail "generate failed: $(tail -n 3 gen.err)"
[ -s gen.map ] || fail "no map written"
headless --seed 1 --generate gen2.map --enemies 3 --trees 2 >/dev/null 2>&1 || fail "second generate failed"
cmp -s gen.map gen2.map || fail "the same seed generated two different maps"

start=$(date +%s.%N)
headless --seed 5 --simulate gen.map --ticks 10000 --save end.map >sim.out 2>sim.err || fail "simulate failed: $(tail -n 3 sim.err)"
end=$(date +%s.%N)
line=$(grep '^result=' sim.out)
echo "$line"
echo "$line" | grep -Eq '^result=[012] ticks=[0-9]+ minds=[0-9]+ murk=[0-9]+ murkStrength=-?[0-9]+ ship=[01] health=-?[0-9]+ energy=[-0-9.e+]+ matter=-?[0-9]+ gens=-?[0-9]+ caps=-?[0-9]+ relays=-?[0-9]+ sensors=-?[0-9]+$' \
    || fail "summary line has the wrong form: $line"
ticks=$(echo "$line" | sed 's/.*ticks=\([0-9]*\).*/\1/')
result=$(echo "$line" | sed 's/^result=\([0-9]\).*/\1/')
[ "$ticks" = 10000 ] || [ "$result" != 0 ] || fail "stopped at $ticks ticks while still running"
[ -s end.map ] || fail "--save wrote nothing"
echo "10000 ticks in $(awk "BEGIN { print $end - $start }") s (process start, map read and save included)"

headless --seed 5 --simulate gen.map --ticks 10000 >sim2.out 2>/dev/null || fail "second simulate failed"
[ "$(grep '^result=' sim2.out)" = "$line" ] || fail "the same seeds simulated differently: $(grep '^result=' sim2.out)"

# The saved world is a map the game reads again.
headless --simulate end.map --ticks 1 >again.out 2>again.err || fail "the saved world does not load: $(tail -n 3 again.err)"
grep -q '^result=' again.out || fail "no summary for the saved world"

# A broken map is refused with a reason, and nothing is simulated.
head -c 100 gen.map >cut.map
headless --simulate cut.map --ticks 10 >cut.out 2>cut.err && fail "a truncated map was simulated"
grep -q 'Broken map cut.map' cut.err || fail "no reason given: $(tail -n 2 cut.err)"
grep -q '^result=' cut.out && fail "a summary was printed for a broken map"

headless --ticks 3 >/dev/null 2>bad.err && fail "a stray --ticks was accepted"
grep -q 'go with --simulate' bad.err || fail "no reason for the stray option"
# Under the display a preview draws one frame of the map into a PNG. Under the leak checker this one step runs
# without it: Mesa's software driver is unloaded when the window closes, leaving two blocks of its own whose
# stacks point into an unmapped library, which no suppression can name.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ./vovudid --preview gen.map shot.png >preview.out 2>preview.err || fail "preview failed: $(tail -n 3 preview.err)"
[ "$(head -c 8 shot.png | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the preview is not a PNG"
[ "$(stat -c %s shot.png)" -gt 2000 ] || fail "the preview is nearly empty"
grep -q "preview of gen.map written to shot.png" preview.out || fail "no preview line"
echo "1 passed, 0 failed"
