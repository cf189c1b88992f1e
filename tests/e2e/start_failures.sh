# What the game does when its surroundings are wrong: no display, an OpenGL too old, a missing shader or
# texture, bad numbers in settings.ini, leftovers of a killed save. Each ends in one clear line, never a hang.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"

make_scratch_game
cd "$SCRATCH" || fail "no scratch folder"

# Runs the game to its end with a deadline; sets EXIT_CODE and the seconds it took in TOOK.
run_to_end() {  # seconds, command...
    limit=$1; shift
    start=$(date +%s.%N)
    "$@" >out.txt 2>err.txt &
    GAME_PID=$!
    wait_exit "$limit" || fail "still running after $limit s: $*"
    TOOK=$(awk "BEGIN { printf \"%.2f\", $(date +%s.%N) - $start }")
}

# No display: one line naming what failed, exit 1, at once. Not a window-less game running forever.
run_to_end 10 env -u WAYLAND_DISPLAY DISPLAY=:187 ./vovudid
echo "no display: exit $EXIT_CODE after $TOOK s: $(cat err.txt)"
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE without a display"
# SDL's look for a Wayland compositor may complain first; that line is libwayland's, not the game's.
[ "$(grep -vc 'XDG_RUNTIME_DIR' err.txt)" = 1 ] || fail "not one line on stderr: $(cat err.txt)"
grep -q '^Unable to start video: no display to open the window on (DISPLAY is ":187")$' err.txt || fail "the line does not say what failed: $(cat err.txt)"
awk "BEGIN { exit !($TOOK < 3) }" || fail "took $TOOK s to give up"

# An OpenGL too old for the programs: the driver is named on stdout, what is missing on stderr.
run_to_end 20 env MESA_GL_VERSION_OVERRIDE=2.1 MESA_GLSL_VERSION_OVERRIDE=120 ./vovudid
echo "old GL: exit $EXIT_CODE: $(cat err.txt)"
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE on OpenGL 2.1"
grep -q '^OpenGL: .*2\.1' out.txt || fail "no driver line: $(cat out.txt)"
grep -q 'too old for the game: it needs GLSL 1.30.*found OpenGL 2.1.* with GLSL 1.20' err.txt || fail "no reason: $(cat err.txt)"

# A shader file that is gone: named, and no flat untextured world.
mv Shaders/block.frag block.frag.away
run_to_end 20 ./vovudid
echo "missing shader: exit $EXIT_CODE: $(tail -n 2 err.txt)"
[ "$EXIT_CODE" = 1 ] || fail "exit code $EXIT_CODE without block.frag"
grep -q '^Missing shader Shaders/block.frag' err.txt || fail "the file is not named: $(cat err.txt)"
mv block.frag.away Shaders/block.frag

# Leftovers of saves killed in an earlier run go at start-up, in every folder the game saves into; those of a
# live process stay, and so does a file the player named that way.
dead=$(sh -c 'echo $$')
mkdir -p Replays/Best
touch ".settings.ini.tmp$dead" "Maps/.mine.map.tmp$dead" "Replays/.x.replay.tmp$dead" \
    "Replays/Best/.y-2.replay.tmp$dead" "Maps/old style.map.tmp$dead" "Maps/.live.map.tmp$$"
# Bad numbers in settings.ini: the defaults, one line per key, and the file left alone.
printf 'XRES=abc\nYRES=-1\nVOL=inf\nSHADOWS=99\nFOV=0\n' >settings.ini
# A missing texture is named once and drawn as the placeholder.
mv Textures/button.png button.png.away
start_game
id=$(wait_window 20) || fail "no game window"
sleep 2
geom=$(xdotool getwindowgeometry "$id" | sed -n 's/.*Geometry: //p')
[ "$geom" = 800x600 ] || fail "window is $geom with bad sizes in settings.ini"
# The placeholder is magenta (200, 40, 200) and black: the main menu's six buttons show it once drawn.
magenta=0
for try in 1 2 3 4 5 6 7 8 9 10; do
    screenshot "$SCRATCH/missing_texture.png"
    magenta=$(convert "$SCRATCH/missing_texture.png" -format %c histogram:info:- | sed -n 's/^ *\([0-9]*\): (200,40,200).*/\1/p')
    [ "${magenta:-0}" -gt 2000 ] && break
    sleep 1
done
press "$id" Escape
wait_exit 20 || fail "game did not exit after Escape"
[ "$EXIT_CODE" = 0 ] || fail "exit code $EXIT_CODE"
for k in XRES YRES VOL SHADOWS FOV; do
    [ "$(grep -c "^settings.ini: $k=" err.txt)" = 1 ] || fail "no single line for $k: $(cat err.txt)"
done
[ "$(grep -c '^Missing texture button ' err.txt)" = 1 ] || fail "button.png not named once: $(grep -i button err.txt)"
grep -q '^OpenGL: ' out.txt || fail "no driver line on stdout"
[ "$(printf 'XRES=abc\nYRES=-1\nVOL=inf\nSHADOWS=99\nFOV=0')" = "$(cat settings.ini)" ] || fail "settings.ini was rewritten"
[ -z "$(ls -A . Maps Replays Replays/Best | grep "^\..*tmp$dead")" ] || fail "leftovers stayed: $(ls -RA . | grep tmp)"
[ -f "Maps/old style.map.tmp$dead" ] || fail "a file the player named was removed"
rm -f "Maps/old style.map.tmp$dead"
[ -f "Maps/.live.map.tmp$$" ] || fail "a live process's temporary file was removed"
echo "placeholder pixels: $magenta"
[ "${magenta:-0}" -gt 2000 ] || fail "the missing button texture does not show the placeholder ($magenta magenta pixels)"
mv button.png.away Textures/button.png
echo "1 passed, 0 failed"
