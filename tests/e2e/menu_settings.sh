# The main menu and the settings screen: typing a resolution, stepping the shadows, Back saves in key order,
# the next start uses the new size, a volume out of range is refused, Escape on the settings goes back to the main
# menu without saving, Escape there quits.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
open_game
wait_menu
keep_shot menu_main
click_row "$WIN" 4                         # Settings
keep_shot menu_settings
click_row "$WIN" 0                         # the X Resolution box: the first key replaces "800"
press "$WIN" 1 0 2 4
click_row "$WIN" 3                         # Volume: 99 is refused, the screen stays and says so
press "$WIN" 9 9
click_row "$WIN" 10                        # Back
keep_shot menu_settings_refused
grep -q "VOL=99" "$SCRATCH/settings.ini" && fail "a volume of 99 was saved"
click_row "$WIN" 7                         # Shadows: high -> off (still on the settings screen)
click_row "$WIN" 7                         # off -> low
keep_shot menu_settings_typed
click_row "$WIN" 10                        # Back
[ -f "$SCRATCH/settings.ini" ] || fail "Back did not write settings.ini"
expected=$(printf 'FOV=57\nFULLSCREEN=false\nINVERT=false\nSENSITIVITY=0.03\nSHADOWS=1\nSINGULARITY=true\nVOL=0.5\nXRES=1024\nYRES=600')
[ "$(cat "$SCRATCH/settings.ini")" = "$expected" ] || fail "settings.ini holds: $(cat "$SCRATCH/settings.ini")"
quit_from_menu

# The new width applies at the next start; Escape on the settings screen goes back to the main menu and leaves
# the file alone.
MENU_XRES=1024
open_game
wait_menu
geom=$(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p')
[ "$geom" = "1024x600" ] || fail "window is $geom after saving 1024"
click_row "$WIN" 4
click_row "$WIN" 7
press "$WIN" Escape
sleep 1
game_running || fail "Escape on the settings screen quit the game"
keep_shot menu_settings_escaped
[ "$(cat "$SCRATCH/settings.ini")" = "$expected" ] || fail "Escape changed settings.ini: $(cat "$SCRATCH/settings.ini")"
click_row "$WIN" 4                         # Settings again: the main menu was shown
click_row "$WIN" 10                        # Back saves what the screen shows: Escape dropped the stepped shadows
[ "$(cat "$SCRATCH/settings.ini")" = "$expected" ] || fail "Escape kept a change: $(cat "$SCRATCH/settings.ini")"
press "$WIN" Escape                        # on the main menu Escape quits
wait_exit 20 || fail "game did not exit after Escape on the main menu"
[ "$(tail -n 1 "$SCRATCH/out.txt")" = "Exited cleanly" ] || fail "last line: $(tail -n 1 "$SCRATCH/out.txt")"
echo "menu settings passed"
