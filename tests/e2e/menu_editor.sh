# The map editor from the main menu: open a named map, place a brick and a mind, save with G (the panel offers the
# open map's own name), leave through the pause screen, reopen the saved map and find both (and kind 1) in it.
GAME_DIR=$1
. "$(dirname "$0")/../support/e2e_lib.sh"
. "$(dirname "$0")/menu.inc"

make_scratch_game
write_floor_map "$SCRATCH/Maps/plain.map" 1
open_game
click_row "$WIN" 3                          # Map Editor
click_row "$WIN" 0                          # the Map box holds "test"; the first key replaces it
press "$WIN" p l a i n
keep_shot editor_open_screen
click_row "$WIN" 4                          # Open
wait_world 20 || fail "the editor shows no world"
grep -q "Loading: Maps/plain.map" "$SCRATCH/out.txt" || fail "the editor did not load plain.map"

place_brick
wheel 4 1                                   # tool: place active
press "$WIN" e
wheel 4 1                                   # a mind
press "$WIN" e
xdotool click 3
sleep 0.5
keep_shot editor_placed
press "$WIN" g
keep_shot editor_save_panel
click_row "$WIN" 1                          # Save: back into Maps/plain.map
sleep 0.5
keep_shot editor_saved
leave_editor                                # saved: no question, straight back to the Edit Map screen
[ -f "$SCRATCH/Maps/test.map" ] && fail "G then Save wrote Maps/test.map, not the open map"
cells=$(cells_above_floor "$SCRATCH/Maps/plain.map")
echo "$cells" | awk '$4 == 4' | grep -q . || fail "no brick in the saved map: $cells"
echo "$cells" | awk '$4 == 5' | grep -q . || fail "no mind cell in the saved map: $cells"
[ "$(active_ids "$SCRATCH/Maps/plain.map")" = 1 ] || fail "the saved map has no mind record"
[ "$(map_kind "$SCRATCH/Maps/plain.map")" = 1 ] || fail "the saved map is of kind $(map_kind "$SCRATCH/Maps/plain.map")"

showing_world && fail "leaving the editor left the world on screen"
grep -q "Saved to Maps/plain.map" "$SCRATCH/out.txt" || fail "the save did not say where the map went"

# Reopen it by name.
keep_shot editor_back_on_edit_map
click_row "$WIN" 0
press "$WIN" p l a i n
click_row "$WIN" 4
wait_world 20 || fail "the saved map shows no world"
[ "$(grep -c "Loading: Maps/plain.map" "$SCRATCH/out.txt")" = 2 ] || fail "the saved map did not open"
look_down 8
keep_shot editor_reopened
leave_editor                                # nothing changed: no question
showing_world && fail "leaving an unchanged map asked something"
click_row "$WIN" 5                          # Back
quit_from_menu
echo "menu editor passed"
