# A map started from nothing: "Open" with a name no map has yet opens a new flat map in the editor, whose HUD shows
# its keys. Leaving with an unsaved block asks first: Cancel keeps editing, Save writes Maps/<name>.map, and the
# map is then listed under Custom Map at once, without a restart, and plays from there. A later edit that is
# discarded leaves the saved file as it was.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
open_game
click_row "$WIN" 3                          # Map Editor
click_row "$WIN" 0                          # the Map box: the first key replaces "test"
press "$WIN" f o r t
keep_shot new_map_screen
click_row "$WIN" 4                          # Open
wait_world 20 || fail "the new map shows no world"
grep -q "New map: Maps/fort.map (64 x 48 x 64)" "$SCRATCH/out.txt" || fail "Open made no new map"
keep_shot new_map_editor
place_brick
keep_shot new_map_placed

leave_editor                                # unsaved: the question comes
keep_shot new_map_leave_prompt
showing_world || fail "Quit left the editor without asking"
click_row "$WIN" 3                          # Cancel: back to editing
sleep 0.5
press "$WIN" Escape                         # the pause screen again, so the editor is still running
sleep 0.5
keep_shot new_map_paused_again
click_row "$WIN" 3                          # Quit, under Resume, Controls help and Settings
sleep 1
click_row "$WIN" 1                          # Save, as "fort" from the box
sleep 1.5
[ -f "$SCRATCH/Maps/fort.map" ] || fail "Save in the question wrote no Maps/fort.map"
grep -q "Saved to Maps/fort.map" "$SCRATCH/out.txt" || fail "the save did not say where the map went"
showing_world && fail "the editor stayed after Save"
keep_shot new_map_back_on_edit_map

# Straight to Custom Map: the new map is listed and plays.
click_row "$WIN" 5                          # Back
click_row "$WIN" 1                          # Custom Map
keep_shot new_map_listed
row=$(load_row fort.map)
[ -n "$row" ] || fail "fort.map is not in the map folder"
click_row "$WIN" "$row"
sleep 3
grep -q "Loading: Maps/fort.map" "$SCRATCH/out.txt" || fail "fort.map is not listed under Custom Map"
keep_shot new_map_played
# No mind on it: the match is won at once and the end screen waits.
click_row "$WIN" 2                          # Back to Menu, under the time and Retry
sleep 1
press "$WIN" Escape                         # back to the main menu
sleep 0.5
click_row "$WIN" 3                          # Map Editor

# Another edit, discarded: the file stays as saved.
sum=$(md5sum < "$SCRATCH/Maps/fort.map")
click_row "$WIN" 0
press "$WIN" f o r t
click_row "$WIN" 4                          # Open: now the saved map
wait_world 20 || fail "the saved fort.map shows no world"
place_brick
leave_editor
click_row "$WIN" 2                          # Discard
sleep 1
showing_world && fail "Discard left the editor on screen"
[ "$(md5sum < "$SCRATCH/Maps/fort.map")" = "$sum" ] || fail "Discard changed the saved map"
click_row "$WIN" 5                          # Back
quit_from_menu
echo "menu new map passed"
