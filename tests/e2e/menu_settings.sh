# The main menu and the settings screen: typing a resolution, stepping the shadows, Back saves in key order,
# the next start uses the new size, Escape on the settings goes back without saving, Quit exits cleanly.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
open_game
wait_menu
keep_shot menu_main
click_row "$WIN" 4                         # Settings
keep_shot menu_settings
click_row "$WIN" 0                         # the X Resolution box
press "$WIN" BackSpace BackSpace BackSpace 1 0 2 4
click_row "$WIN" 7                         # Shadows: high -> off
click_row "$WIN" 7                         # off -> low
keep_shot menu_settings_typed
click_row "$WIN" 10                        # Back
[ -f "$SCRATCH/settings.ini" ] || fail "Back did not write settings.ini"
expected=$(printf 'FOV=57\nFULLSCREEN=false\nINVERT=false\nSENSITIVITY=0.03\nSHADOWS=1\nSINGULARITY=true\nVOL=0.5\nXRES=1024\nYRES=600')
[ "$(cat "$SCRATCH/settings.ini")" = "$expected" ] || fail "settings.ini holds: $(cat "$SCRATCH/settings.ini")"
quit_from_menu

# The new width applies at the next start; Escape on the settings screen leaves the file alone.
MENU_XRES=1024
open_game
wait_menu
geom=$(xdotool getwindowgeometry "$WIN" | sed -n 's/.*Geometry: //p')
[ "$geom" = "1024x600" ] || fail "window is $geom after saving 1024"
click_row "$WIN" 4
click_row "$WIN" 7
press "$WIN" Escape                        # back to the main menu, nothing saved
sleep 0.5
[ "$(cat "$SCRATCH/settings.ini")" = "$expected" ] || fail "Escape changed settings.ini: $(cat "$SCRATCH/settings.ini")"
quit_from_menu
[ "$(cat "$SCRATCH/settings.ini")" = "$expected" ] || fail "quitting changed settings.ini: $(cat "$SCRATCH/settings.ini")"
echo "menu settings passed"
