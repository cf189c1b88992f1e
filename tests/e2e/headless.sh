# The modes without a window print only what they document on standard output, load no sound and open no
# audio device; a save killed at any moment leaves the old map or the new one, and the next start clears
# what the killed save left.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

GAME_PID=  # no windowed game in this script; the clean-up trap names it
make_scratch_game
cd "$SCRATCH" || fail "no scratch folder"

headless --version >v.out 2>v.err || fail "--version failed"
[ "$(cat v.out)" = "Vov Udid v0.96" ] || fail "--version printed: $(cat v.out)"
[ ! -s v.err ] || fail "--version wrote to stderr: $(head -n 3 v.err)"
headless --help >h.out 2>h.err || fail "--help failed"
head -n 1 h.out | grep -q '^Usage: vovudid' || fail "--help printed: $(head -n 1 h.out)"
[ ! -s h.err ] || fail "--help wrote to stderr: $(head -n 3 h.err)"

headless --seed 2 --generate Maps/gen.map --enemies 2 >g.out 2>g.err || fail "generate failed: $(tail -n 3 g.err)"
[ ! -s g.out ] || fail "--generate printed on stdout: $(head -n 3 g.out)"
headless --seed 2 --simulate Maps/gen.map --ticks 50 >s.out 2>s.err || fail "simulate failed: $(tail -n 3 s.err)"
[ "$(wc -l <s.out)" = 1 ] && grep -q '^result=' s.out || fail "stdout is not the summary line alone: $(head -n 5 s.out)"
grep -q '^read a ' s.err || fail "the loading chatter is gone from stderr too: $(head -n 5 s.err)"
grep -qi 'alsa\|audio' s.err v.err h.err g.err && fail "a headless mode touched the audio device: $(grep -hi 'alsa\|audio' ./*.err | head -n 2)"

# Kill a save at many moments: Maps/out.map is always the old map or the new one, whole.
headless --seed 3 --generate Maps/out.map --enemies 1 >/dev/null 2>&1 || fail "no old map"
cp Maps/out.map old.map
start=$(date +%s.%N)
headless --simulate Maps/gen.map --ticks 0 --save new.map >/dev/null 2>&1 || fail "no new map"
whole=$(awk "BEGIN { print $(date +%s.%N) - $start }")
cmp -s old.map new.map && fail "the old and the new map are the same bytes"
kills=0
# Moments spread over a whole run (read, then save), a little past its end.
for k in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18; do
    delay=$(awk "BEGIN { print $whole * $k / 16 }")
    cp old.map Maps/out.map
    env -u DISPLAY ./vovudid --simulate Maps/gen.map --ticks 0 --save Maps/out.map >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -KILL $pid 2>/dev/null && kills=$((kills + 1))
    wait $pid 2>/dev/null
    cmp -s Maps/out.map old.map || cmp -s Maps/out.map new.map || fail "a partial map after a kill at $delay s"
done
echo "a whole save takes $whole s; $kills of 18 killed before they ended; leftovers: $(ls -A Maps | grep -c tmp)"
headless --simulate Maps/gen.map --ticks 0 >/dev/null 2>&1 || fail "the next start failed"
[ -z "$(ls -A . Maps | grep '\.tmp[0-9]')" ] || fail "temporary files after the next start: $(ls -A . Maps | grep tmp)"
echo "1 passed, 0 failed"
