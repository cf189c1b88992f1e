# Mouse settings from the Settings screen apply at once: with the defaults a pointer move of 100 pixels down
# tips the view down by 3 degrees; after typing Sensitivity 0.3 and turning "Invert mouse" on, the same move
# tips it up by 30 degrees, and the sky fills much more of the frame.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
steady_scene
SHOTS=${E2E_SHOTS:-$SCRATCH}
mkdir -p "$SHOTS"

# The share of the frame that is sky: light, and clearly bluer than it is red.
sky() { convert "$1" -fx 'b > 0.55 && b > r + 0.12 ? 1 : 0' -format '%[fx:mean]' info:; }

# Starts a skirmish from the options screen, turns the view with one pointer move 100 pixels below the centre
# and prints the sky's share before and after; leaves the match back to the options screen.
turn_in_skirmish() {  # name
    click_row "$WIN" 5                                  # the options screen's Skirmish
    sleep 10                                            # the player drops onto the ground
    xdotool mousemove --window "$WIN" 400 300           # the centre: no turn
    sleep 0.6
    import -window "$WIN" "$SHOTS/$1_before.png"
    xdotool mousemove --window "$WIN" 400 400
    sleep 0.6
    import -window "$WIN" "$SHOTS/$1_after.png"
    echo "$(sky "$SHOTS/$1_before.png") $(sky "$SHOTS/$1_after.png")"
    press "$WIN" Escape
    sleep 1
    click_row "$WIN" 5                                  # Quit, the last row
    sleep 1.5
    click_row "$WIN" 1                                  # Back to Menu, under Retry
    sleep 1
}

open_game --seed 7
wait_menu
click_row "$WIN" 2                                      # Skirmish: the options screen
set -- $(turn_in_skirmish default)
echo "sky with the defaults: $1 -> $2"
awk -v a="$1" -v b="$2" 'BEGIN { exit !(b - a < 0.01 && a - b < 0.08) }' ||
    fail "3 degrees down changed the sky from $1 to $2"

click_row "$WIN" 7                                      # Back to the main menu
click_row "$WIN" 4                                      # Settings
click_row "$WIN" 4                                      # the Sensitivity box
press "$WIN" BackSpace BackSpace BackSpace BackSpace 0 period 3
click_row "$WIN" 8                                      # Invert mouse: off -> on
keep_shot mouse_settings
click_row "$WIN" 10                                     # Back: saved and applied
grep -qx 'SENSITIVITY=0.3' "$SCRATCH/settings.ini" || fail "settings.ini holds: $(cat "$SCRATCH/settings.ini")"
grep -qx 'INVERT=true' "$SCRATCH/settings.ini" || fail "settings.ini holds: $(cat "$SCRATCH/settings.ini")"
click_row "$WIN" 2                                      # Skirmish
set -- $(turn_in_skirmish inverted)
echo "sky after Sensitivity 0.3 and Invert mouse: $1 -> $2"
awk -v a="$1" -v b="$2" 'BEGIN { exit !(b - a > 0.15) }' || fail "30 degrees up changed the sky only from $1 to $2"

# Out of range: refused, the setting stays.
click_row "$WIN" 7
click_row "$WIN" 4
click_row "$WIN" 4
press "$WIN" BackSpace BackSpace BackSpace minus 2
click_row "$WIN" 10                                     # Back: refused, the screen stays and says why
keep_shot mouse_refused
grep -qx 'SENSITIVITY=0.3' "$SCRATCH/settings.ini" || fail "a sensitivity of -2 was taken: $(cat "$SCRATCH/settings.ini")"
grep -q 'Ignoring Sensitivity -2' "$SCRATCH/err.txt" || fail "no word about the refused sensitivity"
press "$WIN" Escape
sleep 0.5
quit_from_menu
echo "controls mouse passed"
