# How fast a real match runs on this machine: the game plays a generated skirmish under the display for
# SECONDS, walking and turning, then quits; the game's own pace line (ticks and frames per second of wall
# time) is printed. Usage: xvfb-run -a -s "-screen 0 1280x1024x24" sh match_pace.sh GAME_DIR [SECONDS] [SEED]
# With SHOT=file.png set, the last view before quitting is saved there.
GAME_DIR=$1
SECONDS_TO_PLAY=${2:-30}
SEED=${3:-7}
. "$(dirname "$0")/../tests/support/e2e_lib.sh"

make_scratch_game
# SETTINGS="KEY=VALUE ..." plays with those settings (SHADOWS=1, XRES=1024 YRES=768, ...).
for kv in ${SETTINGS:-}; do echo "$kv" >> "$SCRATCH/settings.ini"; done
start_game --skirmish --seed "$SEED"
WIN=$(wait_window 30) || fail "no game window"
xdotool windowfocus --sync "$WIN" 2>/dev/null || xdotool windowfocus "$WIN"
end=$(($(date +%s) + SECONDS_TO_PLAY))
# Look round from the start and step back and forth, as a player sizing up the map does, so the view
# sweeps the world rather than the empty land outside it.
while [ "$(date +%s)" -lt "$end" ]; do
    xdotool keydown w; sleep 0.4; xdotool keyup w
    xdotool mousemove_relative -- 60 0
    sleep 0.6
    xdotool keydown s; sleep 0.4; xdotool keyup s
    xdotool mousemove_relative -- 60 0
    sleep 0.6
done
[ -n "${SHOT:-}" ] && import -window "$WIN" "$SHOT"
quit_match "$WIN" 30 || fail "the game did not end"
grep "Match paced" "$SCRATCH/out.txt" || fail "no pace line"
