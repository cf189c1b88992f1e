# Settings > Controls with real clicks and keys: a row takes the next key, a key bound twice shows on both rows,
# Back writes every binding into settings.ini in key order and keeps every other entry of the file.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
# Entries the screen does not touch, one the game does not know, and a size waiting for the next start.
printf 'FOV=70\nKEY_TOOL2=q\nXRES=800\nZZ_NOTE=kept as written\n' > "$SCRATCH/settings.ini"
open_game
wait_menu
click_row "$WIN" 4                 # Settings
keep_shot controls_settings
click_row "$WIN" 9                 # Controls
keep_shot controls_screen
click_row "$WIN" 1                 # Walk back's key, under Walk forward's
keep_shot controls_waiting
press "$WIN" k
sleep 0.3
click_row "$WIN" 6                 # Chooser's key, given Walk forward's: both rows turn red
press "$WIN" w
sleep 0.5
keep_shot controls_clash
click_row "$WIN" 6
press "$WIN" e                     # and back
scroll_down "$WIN" 10
keep_shot controls_scrolled
MENU_OFFSET=10                     # Back is pinned at the foot of the screen, its top at 10
click_row "$WIN" 0
MENU_OFFSET=83
[ -f "$SCRATCH/settings.ini" ] || fail "no settings.ini"
expected=$(printf '%s\n' FOV=70 KEY_BACK=k KEY_CHOOSER=e KEY_DIALOGS=b KEY_DISCARD=t KEY_FORWARD=w KEY_HELP=f1 \
    KEY_LEFT=a KEY_LIFT=space KEY_LOG=l KEY_PAUSE=esc KEY_RIGHT=d KEY_RUN=lshift KEY_SAVE=g KEY_SCREENSHOT=f2 KEY_STRENGTH=v \
    KEY_TOOL1=1 KEY_TOOL2=q KEY_TOOL3=3 KEY_TOOL4=4 KEY_TOOL5=5 XRES=800 'ZZ_NOTE=kept as written')
[ "$(cat "$SCRATCH/settings.ini")" = "$expected" ] || fail "settings.ini holds: $(cat "$SCRATCH/settings.ini")"
keep_shot controls_back_on_settings
click_row "$WIN" 10                # the settings screen's own Back, to the main menu
quit_from_menu
echo "controls screen passed"
