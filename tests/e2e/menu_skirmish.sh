# Skirmish from the main menu: the options screen's Skirmish starts a generated match; Escape, the pause screen's
# Quit and the end screen's Back to Menu return to the options screen; its Map Editor opens a generated world in
# the editor, whose Quit asks before dropping it; Back reaches the main menu, whose Quit exits cleanly.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
open_game
click_row "$WIN" 2                          # Skirmish: the options screen
click_row "$WIN" 0                          # Trees: the first key replaces "-1"
press "$WIN" 0
keep_shot skirmish_options
showing_world && fail "the options screen is not a menu"
click_row "$WIN" 5                          # Skirmish
sleep 4
keep_shot skirmish_match
showing_world || fail "Skirmish started no match"
press "$WIN" Escape
sleep 0.5
keep_shot skirmish_paused
click_row "$WIN" 5                          # Quit, the pause screen's last row
sleep 0.5
keep_shot skirmish_end
click_row "$WIN" 1                          # Back to Menu, under Retry
sleep 1
keep_shot skirmish_back_on_options
showing_world && fail "Back to Menu left the match on screen"

click_row "$WIN" 6                          # Map Editor: a generated world in the editor
sleep 4
keep_shot skirmish_editor
showing_world || fail "the options screen's Map Editor opened no world"
leave_editor                                # a generated world exists nowhere else: asked first
keep_shot skirmish_editor_leave_prompt
click_row "$WIN" 2                          # Discard
sleep 1
showing_world && fail "Discard left the editor on screen"
click_row "$WIN" 7                          # Back
keep_shot skirmish_main_again
quit_from_menu
[ -f "$SCRATCH/settings.ini" ] && fail "a skirmish wrote settings.ini"
echo "menu skirmish passed"
