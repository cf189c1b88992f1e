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
# Hostile replays end within five seconds with a refusal naming the line (exit 1); the game's own recording of
# the same map verifies.
headless --seed 4 --simulate Maps/gen.map --ticks 5 --record own.replay >/dev/null 2>&1 || fail "no recording"
headless --verify own.replay >own.out 2>own.err || fail "the game's own replay did not verify: $(cat own.out own.err)"
grep -v '^[0-9]' own.replay >head.replay
n=$(($(wc -l <head.replay) + 1))
refused() {  # file, what the refusal must say
    timeout 5 ./vovudid --verify "$1" >r.out 2>r.err </dev/null
    code=$?
    [ "$code" = 124 ] && fail "--verify $1 still ran after five seconds"
    [ "$code" = 1 ] || fail "--verify $1 exited $code: $(head -c 300 r.err)"
    grep -qF "$2" r.err || fail "--verify $1 said: $(head -c 300 r.err)"
    [ ! -s r.out ] || fail "--verify $1 printed on stdout: $(head -n 2 r.out)"
}
{ cat head.replay; echo "1 goto 10000000 50 50"; } >far.replay
refused far.replay "line $n: position 10000000 50 50 lies outside the map"
printf 'replay 1\nmap /dev/zero\nmaphash 0000000000000000\nend 5\n' >zero.replay
refused zero.replay "line 2: map takes a path within the game folder"
printf 'replay 1\nmap /dev/stdin\nmaphash 0000000000000000\nend 5\n' >stdin.replay
refused stdin.replay "line 2: map takes a path within the game folder"
mkfifo Maps/pipe.map
printf 'replay 1\nmap Maps/pipe.map\nmaphash 0000000000000000\nend 5\n' >pipe.replay
refused pipe.replay "its map Maps/pipe.map is not a regular file"
mkfifo pipe.replay2
refused pipe.replay2 "pipe.replay2 is not a regular file"
{ cat head.replay; yes '1 press' | head -n 600000; } >lines.replay
refused lines.replay "line 500001: a script holds at most 500000 lines"
{ cat head.replay; yes '1 press' | head -c 48000000; } >flood.replay
refused flood.replay "flood.replay holds more than 20000000 bytes"
printf 'replay 1\nseed 1\nseed 2\nend 5\n' >seeds.replay
refused seeds.replay 'line 3: a second "seed" line'
{ cat head.replay; echo "1 look 210 0"; } >yaw.replay
refused yaw.replay "line $n: a yaw is a number from -180 to 180"
echo "1 passed, 0 failed"
